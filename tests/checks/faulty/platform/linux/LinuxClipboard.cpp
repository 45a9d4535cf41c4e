/*
 * Defines Clipboard's factory, which here always returns null.
 */
#include "platform/api/Clipboard.h"

Clipboard *Clipboard::make()
{
    return nullptr;
}
