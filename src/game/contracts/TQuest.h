#pragma once

#include "scene/FieldVisitor.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace zelgara {

// One supply contract of the pool: who wants what, how much it pays and how
// long the player has once it is accepted. A plain record; the contract
// controller makes and ends them.
struct TQuest {
    std::string Sender;  // one of FirmNames
    std::string Text;    // one of GreetingTexts, the player's name already in it
    std::int32_t Price = 0;
    std::uint8_t Product1 = 0;
    // 0: no second product (wheat is never the second one).
    std::uint8_t Product2 = 0;
    std::int32_t Amount1 = 0;
    std::int32_t Amount2 = 0;
    std::int32_t DealTime = 0;  // seconds
    std::int32_t DealMinutes = 0;
    std::int32_t DealSeconds = 0;
    // An offer icon shows or showed it: it is not offered again.
    bool Offered = false;

    // Paid on acceptance, lost on failure, returned with the price: a fifth
    // of the price, to the nearest coin.
    std::int32_t Deposit() const { return std::int32_t(std::lrint(double(Price) / 100.0 * 20.0)); }

    // Every field by its name, in record order; the deposit follows from the
    // price and is read-only.
    void Fields(FieldVisitor& out) {
        out.Field("Sender", Sender);
        out.Field("Text", Text);
        out.Field("Price", Price);
        out.Field("Product1", Product1);
        out.Field("Product2", Product2);
        out.Field("Amount1", Amount1);
        out.Field("Amount2", Amount2);
        out.Field("DealTime", DealTime);
        out.Field("DealMinutes", DealMinutes);
        out.Field("DealSeconds", DealSeconds);
        out.Field("Offered", Offered);
        out.Constant("Deposit", Deposit());
    }
};

}  // namespace zelgara
