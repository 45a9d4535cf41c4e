/*
 * Defines Clipboard's one non-inline member other than its factory.
 */
#include "platform/api/Clipboard.h"

const char *Clipboard::name()
{
    return "clipboard";
}
