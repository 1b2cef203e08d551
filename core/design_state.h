#pragma once
// DesignState: the one record of a run. Every number the user types, every result, the unit
// labels, the clear state, the sweep fields and the fixed constants. Each calculation reads and
// writes it directly; what one calculation leaves is the next one's default. Quantities are
// singles (rounded at every store), counters and pixel coordinates 16-bit. A plain record: it
// includes nothing of the program, so every part of it may read it.
#include <cstdint>
#include <string>

namespace tsbox {

struct DesignState {
    // Run-wide fields.
    std::string unitLabel;
    std::string cuFtLabel;
    std::string cuLtLabel;
    std::int16_t clearCount = 0;
    float shownPage = 0;
    float clearedPage = 0;
    std::string lastKey;
    std::int16_t accuracy = 0;
    std::int16_t plotStep = 0;
    std::int16_t roundPort = 0;

    // Driver parameters: as typed, and in force.
    float vasEntry = 0, vas = 0;
    float qtsEntry = 0, qts = 0;
    float fsEntry = 0, fs = 0;

    // Box design.
    float vb = 0;
    float f3 = 0;
    float fb = 0;
    float ventCoefA = 0; // also complianceRatio of the sealed design
    float ventCoefB = 0, ventCoefC = 0, ventCoefD = 0;
    float fcb = 0;
    float qtc = 0;
    float responseRatio = 0, responseRatioSquared = 0;
    float responseGain = 0; // also portFactor (port length) and cubeRoot (box dimensions)
    float& complianceRatio() { return ventCoefA; }
    float& portFactor() { return responseGain; }
    float& cubeRoot() { return responseGain; }

    // Maximum output.
    float xmaxEntry = 0, xmax = 0;
    float driverDiameterEntry = 0, driverDiameter = 0;
    float thermalPowerEntry = 0, thermalPower = 0;
    float sensitivityEntry = 0, sensitivity = 0;
    float thermalLimit = 0;
    float referenceLevel = 0;
    float excursionTerm = 0;
    float excursionLevel = 0;

    // Construction calculators.
    float volumeEntry = 0;
    float frequencyEntry = 0;
    float cubicInches = 0;
    float portHeight = 0, portWidth = 0;
    float portArea = 0;
    float portLength = 0;
    float firstDimension = 0, secondDimension = 0;

    // Sweep fields, set afresh for every column.
    std::int16_t plotX = 0;
    float plotFrequency = 0;
    float plotLevel = 0;
    std::int16_t plotY = 0;

    // Fixed constants. The stored single values are the ones that count: 2.71828 is a hair
    // below e, so every frequency of the graph runs a hair low.
    static constexpr float kE = 2.71828f;
    static constexpr float kLog2Of10 = 3.321929f;
    static constexpr float kLn2 = 0.6931471f;
    static constexpr float kLn10 = 2.3025849f;
    static constexpr std::int16_t kPlotLeft = 40;
    static constexpr std::int16_t kPlotRight = 720;
    static constexpr std::int16_t kPixelsPerOctave = 113;
    static constexpr std::int16_t kTopDb = 9;
    static constexpr std::int16_t kFloorDb = -15;
    static constexpr std::int16_t kPixelsPerDb = 10;
    static constexpr std::int16_t kBoxLossQ = 7;
    // 10^3 times the single 1.18 is 1179.99994755; stored as a single it is 1180 exactly.
    static constexpr float kSplConstant = static_cast<float>(1000.0 * static_cast<double>(1.18f));
    static constexpr float kInchToMmRadius = 12.7f;
    static constexpr float kLitresPerCubicFoot = 28.3f;
};

} // namespace tsbox
