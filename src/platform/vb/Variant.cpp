/*
 * Builds and compares values tagged with a VarType. Numbers, Booleans and dates share the double
 * m_number, while text and objects have members of their own, so m_type alone tells which member
 * counts. The constructors and factories set the tag together with its member, and the others keep
 * their defaults.
 */
#include "platform/vb/Variant.h"

#include "platform/vb/Conversions.h"

namespace vb {

// True is held as -1, as in VB, so number() gives -1 and not 1.
Variant::Variant(bool value)
    : m_type(VarType::Boolean)
    , m_number(value ? -1 : 0)
{
}

Variant::Variant(int value)
    : m_type(VarType::Long)
    , m_number(value)
{
}

Variant::Variant(double value)
    : m_type(VarType::Double)
    , m_number(value)
{
}

// A null pointer gives an empty String, not Null. Without this overload a string literal would
// convert to bool and become a Boolean.
Variant::Variant(const char* text)
    : m_type(VarType::String)
    , m_text(text ? text : "")
{
}

Variant::Variant(std::string text)
    : m_type(VarType::String)
    , m_text(std::move(text))
{
}

Variant Variant::null()
{
    Variant v;
    v.m_type = VarType::Null;
    return v;
}

Variant Variant::integer(std::int16_t value)
{
    Variant v;
    v.m_type = VarType::Integer;
    v.m_number = value;
    return v;
}

Variant Variant::long_value(std::int32_t value)
{
    Variant v;
    v.m_type = VarType::Long;
    v.m_number = value;
    return v;
}

Variant Variant::single(float value)
{
    Variant v;
    v.m_type = VarType::Single;
    v.m_number = value;
    return v;
}

Variant Variant::byte(std::uint8_t value)
{
    Variant v;
    v.m_type = VarType::Byte;
    v.m_number = value;
    return v;
}

// The serial is kept unrounded: 1.5 is noon on 1899-12-31.
Variant Variant::date(double serial)
{
    Variant v;
    v.m_type = VarType::Date;
    v.m_number = serial;
    return v;
}

Variant Variant::object(std::shared_ptr<Object> object)
{
    Variant v;
    v.m_type = VarType::Object;
    v.m_object = std::move(object);
    return v;
}

bool Variant::is_number() const
{
    switch (m_type) {
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
        return true;
    default:
        return false;
    }
}

// Types are compared first, with no numeric conversion: integer(5) differs from Variant(5), which
// is a Long. Objects are equal only when both refer to the same instance.
bool Variant::operator==(const Variant& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null:
        return true;
    case VarType::String:
        return m_text == other.m_text;
    case VarType::Object:
        return m_object == other.m_object;
    default:
        return m_number == other.m_number;
    }
}

std::string text_of(const Variant& value)
{
    if (value.is_null() || value.is_empty())
        return {};
    return CStr(value);
}

}
