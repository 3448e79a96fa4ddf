#include "files/transfer.h"

#include "core/machine.h"

namespace zantrel {

void Transfer::tick(Machine&) {}

}  // namespace zantrel
