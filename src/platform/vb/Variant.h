#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vb {

// Type codes keep the numbering of VarType so stored or logged codes read the
// same everywhere.
enum class VarType : std::uint8_t {
    Empty = 0,
    Null = 1,
    Integer = 2, // 16-bit
    Long = 3,    // 32-bit
    Single = 4,
    Double = 5,
    Date = 7, // days since 1899-12-30, time as the fraction
    String = 8,
    Object = 9,
    Boolean = 11,
    Byte = 17,
};

// Base of everything a Variant can hold by reference (outside classes,
// collections).
class Object {
public:
    virtual ~Object() = default;
};

// A value of any of the types above. Text is UTF-8; functions that count
// characters count code points. Null is kept apart from "" and from Empty,
// because several rules behave differently on Null.
class Variant {
public:
    Variant() = default; // Empty
    Variant(bool value);
    Variant(int value); // Long
    Variant(double value);
    Variant(const char* text);
    Variant(std::string text);

    static Variant null();
    static Variant integer(std::int16_t value);
    static Variant long_value(std::int32_t value);
    static Variant single(float value);
    static Variant byte(std::uint8_t value);
    static Variant date(double serial);
    static Variant object(std::shared_ptr<Object> object);

    VarType type() const { return m_type; }
    bool is_empty() const { return m_type == VarType::Empty; }
    bool is_null() const { return m_type == VarType::Null; }
    bool is_string() const { return m_type == VarType::String; }
    bool is_date() const { return m_type == VarType::Date; }
    bool is_object() const { return m_type == VarType::Object; }
    // Boolean, Byte, Integer, Long, Single, Double (not Date).
    bool is_number() const;

    // Raw access without conversion; the caller has checked the type.
    double number() const { return m_number; }
    const std::string& text() const { return m_text; }
    const std::shared_ptr<Object>& object_ref() const { return m_object; }

    // Same type and same value; Null equals Null here (test and container use,
    // not the VB "=" operator).
    bool operator==(const Variant& other) const;

private:
    VarType m_type { VarType::Empty };
    double m_number { 0 };
    std::string m_text;
    std::shared_ptr<Object> m_object;
};

// Text of a value as `"" & value` gives it: Null and Empty give "".
std::string text_of(const Variant& value);

}
