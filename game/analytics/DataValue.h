#pragma once
// Typed remote values as the store keeps them: one shared object per key, replaced (not
// changed) when the key is updated. The game stores only DoubleValue and BooleanValue.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace fl {

class DataValue {
public:
    virtual ~DataValue() = default;
    // Logs the value's class and value.
    virtual void PrintValue() const = 0;
    // The class name, as store warnings spell it.
    virtual std::string_view TypeName() const = 0;
};

class IntValue : public DataValue {
public:
    static constexpr std::string_view kTypeName = "IntValue";
    IntValue() = default;
    explicit IntValue(int32_t v) : value(v) {}
    int32_t value = 0;
    void PrintValue() const override;  // "Integer Value: <value>"
    std::string_view TypeName() const override { return kTypeName; }
};

class DoubleValue : public DataValue {
public:
    static constexpr std::string_view kTypeName = "DoubleValue";
    DoubleValue() = default;
    explicit DoubleValue(double v) : value(v) {}
    double value = 0;
    void PrintValue() const override;  // "Double Value: <value>"
    std::string_view TypeName() const override { return kTypeName; }
};

class StringValue : public DataValue {
public:
    static constexpr std::string_view kTypeName = "StringValue";
    StringValue() = default;
    explicit StringValue(std::string v) : value(std::move(v)) {}
    std::string value;
    void PrintValue() const override;  // "String Value: <value>"
    std::string_view TypeName() const override { return kTypeName; }
};

class BooleanValue : public DataValue {
public:
    static constexpr std::string_view kTypeName = "BooleanValue";
    BooleanValue() = default;
    explicit BooleanValue(bool v) : value(v) {}
    bool value = false;
    void PrintValue() const override;  // "Boolean Value: True"
    std::string_view TypeName() const override { return kTypeName; }
};

}  // namespace fl
