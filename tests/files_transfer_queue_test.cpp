// Files queued for the transfer: checked when queued, started one at a time
// whatever the mode, each once the one before it has ended.
#include <gtest/gtest.h>

#include "files/transfer.h"
#include "files/transfer_queue.h"
#include "files_var_builder.h"
#include "machine_fixture.h"
#include "temp_dir.h"

namespace zantrel {
namespace {

using test::build_var_file;
using test::pattern;
using test::TempDir;
using test::VarFile;

TEST(TransferQueue, UnusableFilesAreRefusedAtOnceAndQueueNothing) {
    TempDir dir;
    dir.write("short.86p", {1, 2, 3});
    Transfer xfer;
    TransferQueue q(xfer);
    const auto problem = q.add(dir / "short.86p", FileKind::P86);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("too short"), std::string::npos) << *problem;
    EXPECT_FALSE(q.add(dir / "missing.86p", FileKind::P86) == std::nullopt);
    EXPECT_EQ(q.waiting(), 0u);
    EXPECT_FALSE(q.busy());
}

TEST(TransferQueue, RunModeStartsEachFileWhenTheOneBeforeHasEnded) {
    TempDir dir;
    const VarFile a{FileKind::P86, "AAA", pattern(40, 1)};
    const VarFile b{FileKind::S86, "BB", pattern(20, 2)};
    dir.write("a.86p", build_var_file(a));
    dir.write("b.86s", build_var_file(b));
    test::MachineFixture fx;
    fx.m.ws.execmode = 0;  // run mode: Load would refuse, the queue does not
    Transfer xfer;
    TransferQueue q(xfer);
    ASSERT_FALSE(q.add(dir / "a.86p", FileKind::P86));
    ASSERT_FALSE(q.add(dir / "b.86s", FileKind::S86));
    // The file is read when queued: removing it later changes nothing.
    std::filesystem::remove(dir / "b.86s");
    EXPECT_TRUE(q.busy());
    EXPECT_EQ(q.waiting(), 2u);

    q.tick(fx.m);
    EXPECT_EQ(q.started(), 1);
    EXPECT_EQ(xfer.xfer_type, 0x12);
    EXPECT_EQ(xfer.xfer_buffer[0x3D], 'A');
    // While the first runs, the second waits.
    for (int i = 0; i < 100 && xfer.busy(); ++i) q.tick(fx.m);
    EXPECT_TRUE(xfer.busy());
    EXPECT_EQ(q.started(), 1);

    xfer.xfer_state = -1;  // the first ended
    xfer.key_queue_index = -1;
    q.tick(fx.m);
    EXPECT_EQ(q.started(), 2);
    EXPECT_EQ(xfer.xfer_type, 0x0C);
    EXPECT_EQ(xfer.xfer_buffer[0x3D], 'B');
    EXPECT_EQ(q.waiting(), 0u);
}

}  // namespace
}  // namespace zantrel
