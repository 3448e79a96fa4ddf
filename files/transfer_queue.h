// Variable files waiting to be put into the calculator, one transfer after
// the other: files dropped or sent several at a time, while the calculator
// runs in run mode or in the debugger's Run. Each file is checked and read
// when it is queued, so a refusal is told at once and a queued file cannot
// change under the transfer.
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/slice_task.h"
#include "files/records.h"

namespace zantrel {

class Transfer;

class TransferQueue final : public SliceTask {
public:
    explicit TransferQueue(Transfer& xfer) : xfer_(xfer) {}

    // Queues a variable file of `kind`; returns the text of the "Error"
    // message when it is unusable (nothing is queued then).
    std::optional<std::string> add(const std::filesystem::path& path, FileKind kind);

    // Starts the next file once the transfer before it has ended, and gives
    // the transfer its step.
    void tick(Machine& m) override;
    bool busy() const override;

    // Files queued and not yet started.
    size_t waiting() const { return files_.size(); }
    // Files started since the queue was made.
    int started() const { return started_; }
    void clear() { files_.clear(); }

private:
    struct File {
        FileKind kind;
        std::vector<uint8_t> bytes;
    };
    Transfer& xfer_;
    std::deque<File> files_;
    int started_ = 0;
};

}  // namespace zantrel
