#include "files/transfer_queue.h"

#include "files/transfer.h"

namespace zantrel {

std::optional<std::string> TransferQueue::add(const std::filesystem::path& path, FileKind kind) {
    File f{kind, {}};
    if (auto problem = Transfer::check_file(path, kind, f.bytes)) return problem;
    files_.push_back(std::move(f));
    return std::nullopt;
}

bool TransferQueue::busy() const { return xfer_.busy() || !files_.empty(); }

void TransferQueue::tick(Machine& m) {
    if (!xfer_.busy() && !files_.empty()) {
        xfer_.start(files_.front().kind, files_.front().bytes);
        files_.pop_front();
        started_ += 1;
    }
    xfer_.tick(m);
}

}  // namespace zantrel
