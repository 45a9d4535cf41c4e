// A stand-in for the part after the first frame that needs a symbol no
// library defines (as one built against a newer library would).

extern "C" int ulvo_stand_in_never_defined();

extern "C" __attribute__((visibility("default"))) const void *ulvo_after_first_frame()
{
    return ulvo_stand_in_never_defined() ? nullptr : nullptr;
}
