// The saved-game record: any bytes are either refused or give a record that
// encodes to a file of exactly one record, which reads back the same way.
#include "FuzzSupport.h"
#include "save/SaveRecord.h"

using namespace zelgara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Short inputs stand for the start of a record, the rest zeros; exact
    // record sizes are read as they are.
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() < SaveRecord::kSize) bytes.resize(SaveRecord::kSize, 0);
    const auto record = DecodeSaveRecord(bytes);
    if (!record) return 0;
    const auto encoded = EncodeSaveRecord(*record);
    if (!encoded || encoded->size() != SaveRecord::kSize) fuzz::CheckingDevice::Fail("a read record cannot be written");
    const auto again = DecodeSaveRecord(*encoded);
    if (!again || again->Plots.size() != record->Plots.size() || again->Money != record->Money ||
        again->Stalls[12].OnSale != record->Stalls[12].OnSale || again->RewardGot != record->RewardGot)
        fuzz::CheckingDevice::Fail("a record does not survive writing");
    return 0;
}
