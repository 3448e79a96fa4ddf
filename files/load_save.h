// The Load and Save commands without windows. The window side shows the file
// dialog, asks for a range with the two-line dialog when these functions say
// so, hands in the chosen path and the answers, then shows the message and
// refreshes what the result names, and gives the focus back to `dummyedit`.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zantrel {

class Machine;
class Transfer;

// The range dialog of a raw-memory (".BIN") load or save.
inline constexpr const char* kRangePrompt1 = "Enter the VIRTUAL start address";
inline constexpr const char* kRangePrompt2 = "Enter the length";
inline constexpr const char* kRangePreset = "$00000";

// The two answers as typed, and the dialog's `cancelled`.
struct RangeAnswers {
    std::string answer1 = kRangePreset;
    std::string answer2 = kRangePreset;
    bool cancelled = false;
};

// A range as numbers: the answers read with parse_numbers, or given directly.
struct RangeValues {
    int32_t start = 0;
    int32_t length = 0;
};
RangeValues read_range_answers(const RangeAnswers& answers, int32_t hexentry);

struct Message {
    std::string title;  // "Error", or "Warning" when the command still did its work
    std::string text;
};

// What the window side does after a command, besides showing `message`.
struct CommandResult {
    std::optional<Message> message;
    bool caption = false;     // the model may have changed: the caption is m.map.caption
    bool dump_range = false;  // memory-dump scroll bar maximum: 24572 with virtualaddr, else 8184
    bool lcd_size = false;    // lcd_build ran: the LCD's size and colours follow the workspace
    bool present = false;     // lcd_present
    bool views = false;       // refresh_dislist, refresh_memdump, refresh_registers, refresh_stackdump
};

// True when the Load or Save of this path asks for a range first. A load
// asks only when the file can be opened (otherwise it just says so).
bool load_asks_range(const std::filesystem::path& path);
bool save_asks_range(const std::filesystem::path& path);

// Load: ".STA", ".WKS", ".BIN", or a calculator variable file handed to the
// transfer. `range` is the range dialog's answer; nothing means it was
// cancelled (or not asked).
CommandResult load_file(Machine& m, Transfer& xfer, const std::filesystem::path& path,
                        std::optional<RangeValues> range);
CommandResult load_file(Machine& m, Transfer& xfer, const std::filesystem::path& path,
                        const RangeAnswers& answers = {});

// Save: ".STA", ".WKS" or ".BIN". A failed save leaves any file of that name
// as it was; a cancelled range creates no file.
CommandResult save_file(const Machine& m, const std::filesystem::path& path, std::optional<RangeValues> range);
CommandResult save_file(const Machine& m, const std::filesystem::path& path, const RangeAnswers& answers = {});

}  // namespace zantrel
