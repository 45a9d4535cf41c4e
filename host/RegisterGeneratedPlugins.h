#pragma once

class AppView;

// Registers every platform service that App uses, each once, in the fixed
// order of the program's plugin table.
void RegisterGeneratedPlugins(AppView *registry);
