#pragma once

// The machine's fonts, kept out of the start-up until the window is on the
// screen.
//
// The program draws with the faces it ships (App registers them from its
// resources); the machine's fonts serve only as the fallback for scripts
// those faces lack. Reading them (fontconfig's configuration files and the
// caches of every font folder, then Qt listing every font) cost the
// start-up a third of its own work, and the first frame draws nothing with
// them: the splash screen shows no text, and the title bar's one line is a
// picture the build drew with a face the program ships (TitleText). So,
// before the application object exists, hold() gives fontconfig an empty
// configuration, and release(), once the window is on the screen (the
// window's own first paint there queues it), loads the machine's full
// configuration with its fonts and rules and has Qt list the fonts anew.

class MachineFonts
{
public:
    MachineFonts() = delete;

    // Makes fontconfig's configuration an empty one (once; before the
    // QGuiApplication is made). Gives whether it did.
    static bool hold();
    // Loads fontconfig's full configuration with the machine's fonts, where
    // hold() kept them out, and has Qt list the fonts again (the application
    // fonts registered so far stay); does nothing otherwise.
    static void release();
    // Whether the machine's fonts are kept out now.
    static bool held();
};
