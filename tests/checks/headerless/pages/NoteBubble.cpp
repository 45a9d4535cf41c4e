namespace {
int padding() { return 4; }
} // namespace
