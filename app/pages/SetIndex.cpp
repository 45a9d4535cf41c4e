/*
 * Holds the live page's registration point in a function-local static, built on the first call.
 */
#include "pages/SetIndex.h"

SetIndex &SetIndex::livePage()
{
    static SetIndex instance;
    return instance;
}
