/*
 * Fills and serializes FrameBuilder frames: next sets the values and counters and fills both
 * waveform blocks through fillWaveform, and writeTo lays the fields out at fixed offsets. One
 * mt19937 and one running phase serve every call, so with a given seed and the same calls, the
 * frames repeat exactly, and each block continues the curve of the one before.
 */
#include "FrameBuilder.h"

#include <algorithm>
#include <cmath>

std::vector<std::uint8_t> FrameBuilder::Frame::bytes() const
{
    std::vector<std::uint8_t> out(frameSize);
    writeTo(out.data());
    return out;
}

void FrameBuilder::Frame::writeTo(std::uint8_t *out) const
{
    out[0] = 0xEF;
    out[1] = 0x01;
    out[2] = spare2;
    out[3] = std::uint8_t(heartRate);
    out[4] = std::uint8_t(spo2);
    out[5] = cnum;
    out[6] = fnum;
    // waveform1 fills bytes 7 to 806 and waveform2 bytes 807 to 1606; out must hold frameSize
    // bytes.
    std::copy(waveform1.begin(), waveform1.end(), out + 7);
    std::copy(waveform2.begin(), waveform2.end(), out + 807);
    out[1607] = spare1607;
}

FrameBuilder::FrameBuilder(std::uint32_t seed)
    : m_random(seed)
{
}

FrameBuilder::Frame FrameBuilder::next(int heartRate, int spo2, double startPairChance)
{
    Frame frame;
    frame.heartRate = heartRate;
    frame.spo2 = spo2;
    frame.cnum = m_counter;
    // fnum rises every second frame, so counters 0, 1, 2, 3 give 0, 0, 1, 1; m_counter wraps after
    // 255.
    frame.fnum = std::uint8_t(m_counter / 2);
    ++m_counter;
    frame.spare2 = std::uint8_t(m_random());
    frame.spare1607 = std::uint8_t(m_random());
    fillWaveform(frame.waveform1, heartRate, startPairChance);
    fillWaveform(frame.waveform2, heartRate, startPairChance);
    return frame;
}

void FrameBuilder::fillWaveform(std::array<std::uint8_t, waveformSize> &block, int heartRate, double startPairChance)
{
    // A pulse curve sampled at 100 Hz: a sharp systolic rise, a dicrotic
    // notch, baseline wander and noise, spanning most of the byte range.
    std::normal_distribution<double> noise(0.0, 4.0);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // 72 bpm gives 1.2 / 100 = 0.012 beats per sample, about 83 samples per beat.
    const double beatsPerSample = std::clamp(heartRate, 20, 250) / 60.0 / 100.0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        m_phase += beatsPerSample;
        const double t = m_phase - std::floor(m_phase);
        const double pulse = std::exp(-std::pow((t - 0.2) / 0.07, 2)) + 0.35 * std::exp(-std::pow((t - 0.45) / 0.08, 2));
        const double wander = 12.0 * std::sin(m_phase * 0.3);
        const double value = 60.0 + 150.0 * pulse + wander + noise(m_random);
        block[i] = std::uint8_t(std::clamp(value, 0.0, 255.0));
    }
    // Pairs are written after the curve, so they can replace waveform1[0], the mnum byte.
    for (std::size_t i = 0; i + 1 < block.size(); ++i) {
        if (chance(m_random) < startPairChance) {
            block[i] = 0xEF;
            block[i + 1] = 0x01;
        }
    }
}
