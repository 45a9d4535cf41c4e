#pragma once
// An interface whose factory an implementation defines (LinuxClipboard.cpp);
// what it defines itself, inline or beside it, is no fault.
class Clipboard
{
public:
    static Clipboard *make();
    static int limit() { return 4; }
    static const char *name();
};
