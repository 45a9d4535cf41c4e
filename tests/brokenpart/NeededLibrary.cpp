// A library that a stand-in part needs and that is not where the loader looks.

extern "C" __attribute__((visibility("default"))) int ulvo_stand_in_needed()
{
    return 1;
}
