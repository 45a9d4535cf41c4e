#pragma once

// Builds the Ulvo device's 1608-byte frames: 0xEF 0x01, an unused byte,
// heart rate, SpO2, cnum, fnum, then two 800-byte waveform blocks (the first
// of which begins with mnum) and an unused last byte. The waveform looks like
// a pulse curve with noise and now and then holds a 0xEF 0x01 pair, as the
// real device's data does. Shared by the virtual device, the tests and the
// benchmark.

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

class FrameBuilder
{
public:
    static constexpr std::size_t frameSize = 1608;
    static constexpr std::size_t waveformSize = 800;

    struct Frame
    {
        int heartRate = 72;
        int spo2 = 97;
        std::uint8_t cnum = 0;
        std::uint8_t fnum = 0;
        std::array<std::uint8_t, waveformSize> waveform1{}; // waveform1[0] is mnum
        std::array<std::uint8_t, waveformSize> waveform2{};
        std::uint8_t spare2 = 0;    // byte 2
        std::uint8_t spare1607 = 0; // byte 1607

        std::vector<std::uint8_t> bytes() const;
        void writeTo(std::uint8_t *out) const; // frameSize bytes
    };

    explicit FrameBuilder(std::uint32_t seed = 1);

    // A frame with these values (taken as bytes), rolling counters and a
    // fresh waveform whose 0xEF 0x01 pairs come with the given chance per byte.
    Frame next(int heartRate, int spo2, double startPairChance = 0.002);

    std::mt19937 &random() { return m_random; }

private:
    void fillWaveform(std::array<std::uint8_t, waveformSize> &block, int heartRate, double startPairChance);

    std::mt19937 m_random;
    double m_phase = 0;
    std::uint8_t m_counter = 0;
};
