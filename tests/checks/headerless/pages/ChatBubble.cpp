// Two sources and no header: the check still reads them.
namespace {
int padding() { return 8; }
} // namespace
