#include "vl_CMeterInterface.h"

bool vl_CMeterInterface::ClaimSlot(vl_MMeterSlotHolder&, const vl_CMeterSource&, vl_SMeterSlot&) { return false; }

void vl_CMeterInterface::ReleaseSlotHolder(vl_MMeterSlotHolder&) {}

int32_t vl_CMeterInterface::GetSlotDigits(const vl_SMeterSlot&) const { return -1; }

bool vl_CMeterInterface::GetSlotRange(const vl_SMeterSlot&, double&, double&) const { return false; }

bool vl_CMeterInterface::CanReverse(const vl_SMeterSlot&) const { return false; }

double vl_CMeterInterface::GetFactor(const vl_SMeterSlot&) const { return 1.0; }

void vl_CMeterInterface::SetFactor(const vl_SMeterSlot&, double) {}

bool vl_CMeterInterface::CanZero(const vl_SMeterSlot&) const { return false; }

void vl_CMeterInterface::ZeroAt(const vl_SMeterSlot&, double) {}

void vl_CMeterInterface::ReadValue(vl_CDataElement&, const vl_CMeterSource*, const vl_SMeterSlot&) {}

bool vl_CMeterInterface::GetCurrentSensor(qel_CString&, int32_t&, int32_t&) const { return false; }

void vl_CMeterInterface::Start() {}
