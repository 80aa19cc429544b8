#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelgara {

// Walks the named fields of a scene object, both ways: a reader sees each
// value, a writer may change it. Each class describes its fields once, and
// the scenario tool's dump and set (and anything else that must address an
// object's fields by name) use that one description.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, std::int64_t& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;

    // Narrower types go through the wide ones; a writer's value is kept
    // within the field's range.
    void Field(std::string_view name, int& value) { Narrow(name, value, INT32_MIN, INT32_MAX); }
    void Field(std::string_view name, std::uint8_t& value) { Narrow(name, value, 0, 255); }
    void Field(std::string_view name, float& value) {
        double wide = value;
        Field(name, wide);
        value = float(wide);
    }

    // A value that can be read but not set (it is computed, or changing it
    // alone would break the object).
    template <class T>
    void Constant(std::string_view name, T value) {
        readOnly_ = true;
        Field(name, value);
        readOnly_ = false;
    }
    void Constant(std::string_view name, const char* value) {
        std::string text(value);
        Constant(name, text);
    }

protected:
    bool ReadOnly() const { return readOnly_; }

private:
    template <class T>
    void Narrow(std::string_view name, T& value, std::int64_t lo, std::int64_t hi) {
        std::int64_t wide = value;
        Field(name, wide);
        value = T(wide < lo ? lo : wide > hi ? hi : wide);
    }
    bool readOnly_ = false;
};

}  // namespace zelgara
