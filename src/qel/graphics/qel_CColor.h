// qel_CColor: the framework's RGB colour, three 16-bit components.
#pragma once

#include <cstdint>

// Red, green, blue as unsigned 16-bit values. The 8-bit view of a component is its high
// byte; setting a component from an 8-bit value v stores v * 257 (v in both bytes).
// Colours compare equal when their three 8-bit views are equal, whatever the low bytes.
// A plain value: copy freely, any thread.
class qel_CColor {
public:
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;

    constexpr qel_CColor() = default;
    constexpr qel_CColor(uint16_t inRed, uint16_t inGreen, uint16_t inBlue)
        : red(inRed), green(inGreen), blue(inBlue) {}
    // A colour from 8-bit components, each stored as c | c << 8.
    static constexpr qel_CColor From8Bit(uint8_t r, uint8_t g, uint8_t b)
    {
        return qel_CColor(Widen(r), Widen(g), Widen(b));
    }

    constexpr uint8_t GetRed8() const { return static_cast<uint8_t>(red >> 8); }
    constexpr uint8_t GetGreen8() const { return static_cast<uint8_t>(green >> 8); }
    constexpr uint8_t GetBlue8() const { return static_cast<uint8_t>(blue >> 8); }
    void SetRed8(uint8_t v) { red = Widen(v); }
    void SetGreen8(uint8_t v) { green = Widen(v); }
    void SetBlue8(uint8_t v) { blue = Widen(v); }

    constexpr bool operator==(const qel_CColor& other) const
    {
        return GetRed8() == other.GetRed8() && GetGreen8() == other.GetGreen8() && GetBlue8() == other.GetBlue8();
    }

    // (0.24 r8 + 0.65 g8 + 0.11 b8) / 255, in [0, 1].
    double GetLightness() const;
    // Halfway to white: each 8-bit c becomes 255 - (255 - c) / 2, truncating (black gives 128).
    qel_CColor Lighten() const;
    // Halfway to black: each 8-bit c becomes c / 2, truncating (white gives 127).
    qel_CColor Darken() const;

private:
    static constexpr uint16_t Widen(uint8_t v) { return static_cast<uint16_t>(v | v << 8); }
};

// Sets each component of colour from its 8-bit argument, stored as c | c << 8.
void SetColor8Bit(qel_CColor& colour, uint8_t r, uint8_t g, uint8_t b);

// White, the background the drawing code builds its pen colours on.
inline constexpr qel_CColor WhiteColor = qel_CColor::From8Bit(255, 255, 255);
