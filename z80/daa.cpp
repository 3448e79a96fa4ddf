// Placeholder translation unit so the object library is never empty.
namespace zantrel::z80 {}
