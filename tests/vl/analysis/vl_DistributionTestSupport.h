// Test helpers for the distribution engines: the operand names of string list 520
// installed as the application's resources, and a recorder of the bins a walk visits.
#pragma once

#include "qel_CResourceFile.h"
#include "vl_CDistributionAE.h"

#include <array>
#include <string_view>
#include <vector>

// Installs list 520 for the life of the object (the engines name their operands from it
// when they are made).
class vl_COperandNameResources {
public:
    vl_COperandNameResources() : mPrevious(qel_CResourceFile::Install(&mFile)) {}
    ~vl_COperandNameResources() { qel_CResourceFile::Install(mPrevious); }
    vl_COperandNameResources(const vl_COperandNameResources&) = delete;
    vl_COperandNameResources& operator=(const vl_COperandNameResources&) = delete;

private:
    static constexpr std::array<std::string_view, 6> kItems = {"binWidth", "binWidth", "binAlignmentPosition",
                                                               "binAlignmentPosition", "numBins", "numBins"};
    static constexpr std::array<qel_SStringListTable, 1> kLists = {{{520, kItems}}};
    qel_CResourceFile mFile{kLists, {}};
    const qel_CResourceFile* mPrevious;
};

// Every bin a walk visits.
struct vl_SVisitedBin {
    int32_t cell, bin;
    double lower, upper, height, selected;
};
class vl_CBinRecorder : public vl_CDoToEachDistBinFunc {
public:
    void operator()(int32_t cell, int32_t bin, double lower, double upper, double height,
                    double selectedHeight) override
    {
        bins.push_back({cell, bin, lower, upper, height, selectedHeight});
    }
    std::vector<double> Heights(int32_t cell = 0) const
    {
        std::vector<double> out;
        for (const vl_SVisitedBin& b : bins) {
            if (b.cell == cell)
                out.push_back(b.height);
        }
        return out;
    }
    std::vector<double> Selected(int32_t cell = 0) const
    {
        std::vector<double> out;
        for (const vl_SVisitedBin& b : bins) {
            if (b.cell == cell)
                out.push_back(b.selected);
        }
        return out;
    }
    std::vector<vl_SVisitedBin> bins;
};

// Accepts the first bin that holds x.
class vl_CBinHolding : public vl_CTestDistBinFunc {
public:
    explicit vl_CBinHolding(double x) : mX(x) {}
    bool operator()(int32_t, int32_t, double lower, double upper, double, double) override
    {
        return lower <= mX && mX < upper;
    }

private:
    double mX;
};
