// A stand-in for the part after the first frame that needs a library the
// loader cannot find.

extern "C" int ulvo_stand_in_needed();

extern "C" __attribute__((visibility("default"))) const void *ulvo_after_first_frame()
{
    return ulvo_stand_in_needed() ? nullptr : nullptr;
}
