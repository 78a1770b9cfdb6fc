// vl_UMeterClasses: the start-up registration of the meter layer.
#pragma once

// Registers the class nodes of the streamed meter model and meter info, the meter's
// component, content and frame; the meter with the component archiver ('MtrC'); its frame
// with the frame archiver and the frame-creator registry ('MtrF', 210 wide); and the
// meter's creation command with the new-component creator, so that New Meter and the tool
// shelf's Meter make meters. Called once at start-up; calling it again registers nothing
// new.
void vl_RegisterMeterClasses();

class vl_CMeterSource;

namespace vl_UMeterClasses {
// While it lives, new meters show this source (null: none) in place of the meter-source
// registry's default source, which a new meter takes otherwise. Scopes nest. Main thread.
class StNewMeterSource {
public:
    explicit StNewMeterSource(vl_CMeterSource* source);
    ~StNewMeterSource();
    StNewMeterSource(const StNewMeterSource&) = delete;
    StNewMeterSource& operator=(const StNewMeterSource&) = delete;

private:
    bool mHadSource;
    vl_CMeterSource* mPrevious;
};
} // namespace vl_UMeterClasses
