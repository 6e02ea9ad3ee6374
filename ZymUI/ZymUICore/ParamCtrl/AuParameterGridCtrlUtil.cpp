// The property functions of each value type: grid properties made from parameter items and back.
#include "AuParameterGridCtrlUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>

#include <wx/propgrid/advprops.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/propgrid/props.h>
#include <wx/arrstr.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

namespace ZymCore
{

namespace
{

typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<AObjectId, AObjectIdTrait> ObjectIdValue;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;
typedef AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>> ColourValue;
typedef AGenericValueT<AMath::Quaternion, AdMathZeroTrait<AMath::Quaternion, 11>> QuaternionValue;
typedef AGenericValueT<std::wstring, AdFileUrlTrait> FileUrlValue;
typedef AGenericValueT<std::wstring, AdDirectoryUrlTrait> DirectoryUrlValue;
typedef AGenericValueT<AMath::Vector3, AdConnectPointTrait> ConnectPointValue;

// File and folder paths: the button asks the process's file dialog service instead of a dialog of its own.
class AuFileUrlProperty : public wxFileProperty
{
public:
    AuFileUrlProperty(const wxString& label, const wxString& path) : wxFileProperty(label, wxPG_LABEL, path)
    {
        SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
    }

protected:
    bool DisplayEditorDialog(wxPropertyGrid*, wxVariant& value) override
    {
        return AskPath(AFileDialogService::Open, GetLabel(), value);
    }

public:
    // Asks for a path starting from the value's; true with the answer in value.
    static bool AskPath(AFileDialogService::Mode mode, const wxString& title, wxVariant& value)
    {
        AFileDialogService::Request request;
        request.mode = mode;
        request.title = title.ToStdWstring();
        if (!value.IsNull())
            request.initialName = value.MakeString().ToStdWstring();
        std::wstring path;
        if (!AFileDialogService::Ask(request, path))
            return false;
        value = wxVariant(wxString(path));
        return true;
    }
};

class AuDirectoryUrlProperty : public wxDirProperty
{
public:
    AuDirectoryUrlProperty(const wxString& label, const wxString& path)
        : wxDirProperty(label, wxPG_LABEL, path)
    {
    }

protected:
    bool DisplayEditorDialog(wxPropertyGrid*, wxVariant& value) override
    {
        return AuFileUrlProperty::AskPath(AFileDialogService::Folder, GetLabel(), value);
    }
};

bool HasItem(const std::shared_ptr<AParameterItem>& item)
{
    return AcAssert::Assert(item != nullptr, "Invalid Parameter Item", __FILE__, __LINE__);
}

bool HasProperty(const wxPGProperty* property)
{
    return AcAssert::Assert(property != nullptr, "Property is NULL!", __FILE__, __LINE__);
}

// A property value that does not convert to the type: nothing is stored.
bool Unreadable()
{
    return AcAssert::Assert(false, "Unreadable property value", __FILE__, __LINE__);
}

wxString Caption(const AParameterItem& item)
{
    return wxString(item.GetParamDef().GetCaption());
}

wxPGProperty* Described(wxPGProperty* property, const AParameterItem& item, int dataId)
{
    property->SetHelpString(wxString(item.GetParamDef().GetDescription()));
    property->SetClientData(reinterpret_cast<void*>(static_cast<std::intptr_t>(dataId)));
    return property;
}

template <class V>
bool Store(const std::shared_ptr<AParameterItemSet>& set, const std::wstring& id,
           const typename V::ValueType& value)
{
    // A missing set holds no item of the id.
    if (!AcAssert::Assert(set != nullptr, "Invalid Parameter Id!", __FILE__, __LINE__))
        return false;
    return AParameterItemSet::SetParameterValue<V>(*set, id, value);
}

template <class V>
std::shared_ptr<AParameterItem> AddDefault(std::shared_ptr<AParameterItemSet>& set, const std::wstring& id,
                                           const typename V::ValueType& value)
{
    if (!set)
        return std::shared_ptr<AParameterItem>();
    return AParameterItemSet::AddParameterValue<V>(*set, id, value);
}

// What a text typed for a number reads as.
enum class Reading
{
    Number,    // a number in the classic form, finite
    NotNumber, // anything else: a decimal comma, letters, hexadecimal, "inf", an empty text
    PastRange  // a number in the classic form too large for a double
};

// Reads one whole token written in the classic form: an optional sign, digits with at most one decimal
// point, an optional exponent, nothing before or after. Unlike the C library's reading, which takes
// what leads the text and hexadecimal, infinities and NaN too, a text that is not all number is none.
Reading ReadNumber(const wxString& token, double& number)
{
    std::string ascii;
    for (const wxUniChar c : token)
    {
        if (!c.IsAscii())
            return Reading::NotNumber;
        ascii += static_cast<char>(c.GetValue());
    }
    const auto digit = [&ascii](std::size_t at)
    { return at < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[at])); };
    std::size_t at = 0;
    if (at < ascii.size() && (ascii[at] == '+' || ascii[at] == '-'))
        ++at;
    std::size_t digits = 0;
    for (; digit(at); ++at)
        ++digits;
    if (at < ascii.size() && ascii[at] == '.')
        for (++at; digit(at); ++at)
            ++digits;
    if (digits == 0)
        return Reading::NotNumber;
    if (at < ascii.size() && (ascii[at] == 'e' || ascii[at] == 'E'))
    {
        ++at;
        if (at < ascii.size() && (ascii[at] == '+' || ascii[at] == '-'))
            ++at;
        if (!digit(at))
            return Reading::NotNumber;
        while (digit(at))
            ++at;
    }
    if (at != ascii.size())
        return Reading::NotNumber;
    if (!wxString(ascii).ToCDouble(&number))
    {
        // The C library refuses a number that overflows; its syntax was checked above.
        return Reading::PastRange;
    }
    return std::isfinite(number) ? Reading::Number : Reading::PastRange;
}

// The text without the blanks around it.
wxString Trimmed(const wxString& text)
{
    wxString trimmed(text);
    return trimmed.Trim(true).Trim(false);
}

// The whitespace-separated words of the text.
std::vector<wxString> Words(const wxString& text)
{
    std::vector<wxString> words;
    wxString word;
    for (const wxUniChar c : text + ' ')
    {
        if (!wxIsspace(c))
        {
            word += c;
            continue;
        }
        if (!word.empty())
            words.push_back(word);
        word.clear();
    }
    return words;
}

// Why a typed text is no value of the parameter's type; empty when it is one.
typedef std::wstring Refusal;

// What a rotation's row reads: four numbers in the order the row shows them, which is not the order a
// script gives them to Quaternion (w first).
const wchar_t RotationOrder[] = L"a rotation (x y z w)";
const wchar_t RotationHelp[] = L"A rotation typed as x y z w; a script writes Quaternion(w, x, y, z).";

// The whole number of a typed text: a number of the classic form whose value is whole and within the
// range ("1e2" is 100, "-0" is 0); never the digits left after dropping the characters that do not
// belong to a whole number ("2.5" is not 25).
Refusal ReadWhole(const wxString& text, long lowest, long highest, long& number)
{
    double real = 0.0;
    const Reading reading = ReadNumber(Trimmed(text), real);
    if (reading == Reading::NotNumber)
        return L"is not a whole number";
    if (reading == Reading::Number && real == std::floor(real) && real >= double(lowest) &&
        real <= double(highest))
    {
        number = static_cast<long>(real);
        return Refusal();
    }
    if (reading == Reading::Number && real != std::floor(real) && std::fabs(real) <= double(highest))
        return L"is not a whole number";
    return L"is past the range of a whole number (" + std::to_wstring(lowest) + L" to " +
           std::to_wstring(highest) + L")";
}

Refusal ReadReal(const wxString& text, double& number)
{
    const Reading reading = ReadNumber(Trimmed(text), number);
    if (reading == Reading::NotNumber)
        return L"is not a number";
    if (reading == Reading::PastRange)
        return L"is past the range of a number";
    return Refusal();
}

// The numbers of a text of whitespace-separated words in the classic form whatever the locale: exactly
// `count` of them and nothing else, or the text is refused. Taking the numbers that lead the text, or
// filling the ones it leaves out, would store another value than the one typed ("2.5" as a rotation of
// 2.5 0 0 1, "1 2 3 4" as the vector 1 2 3). `what` names the value and the order its numbers are read
// in ("three numbers (x y z)").
Refusal ReadNumbers(const wxString& text, std::size_t count, const std::wstring& what,
                    std::vector<double>& numbers)
{
    numbers.clear();
    bool others = false;
    for (const wxString& word : Words(text))
    {
        double number = 0.0;
        const Reading reading = ReadNumber(word, number);
        if (reading == Reading::PastRange)
            return L"holds a number past the range of a number";
        if (reading == Reading::Number)
        {
            numbers.push_back(number);
            continue;
        }
        // A word that starts as a number and is none ("1,5", "2.5.1") is named: it is the one to mend.
        const wxUniChar first = word[0];
        if (wxIsdigit(first) || first == '+' || first == '-' || first == '.')
            return L"holds \"" + word.ToStdWstring() + L"\", which is not a number";
        others = true;
    }
    if (others || numbers.size() != count)
        return L"is not " + what;
    return Refusal();
}

// The variant conversions answer false where a conversion fails; none throws. A text converts only
// when it is a number as a whole (wx's own conversion reads a text that is none as 0), in the classic
// form whatever the locale.

bool ToLong(const wxVariant& value, long lowest, long highest, long& number)
{
    if (value.IsNull())
        return false;
    if (value.GetType() == "string")
        return ReadWhole(value.GetString(), lowest, highest, number).empty();
    if (value.GetType() == "double")
    {
        const double real = value.GetDouble();
        if (!std::isfinite(real) || real != std::floor(real) || real < double(lowest) ||
            real > double(highest))
            return false;
        number = static_cast<long>(real);
        return true;
    }
    return value.Convert(&number) && number >= lowest && number <= highest;
}

bool ToDouble(const wxVariant& value, double& number)
{
    if (value.IsNull())
        return false;
    if (value.GetType() == "double")
        number = value.GetDouble();
    else if (value.GetType() == "string")
        return ReadReal(value.GetString(), number).empty();
    else if (!value.Convert(&number))
        return false;
    return std::isfinite(number);
}

bool ToBool(const wxVariant& value, bool& flag)
{
    if (value.IsNull())
        return false;
    if (value.GetType() == "bool")
    {
        flag = value.GetBool();
        return true;
    }
    return value.Convert(&flag);
}

bool ToText(const wxVariant& value, std::wstring& text)
{
    if (value.IsNull())
        return false;
    text = value.MakeString().ToStdWstring();
    return true;
}

template <class T> wxString ValueString(const T& value)
{
    std::wostringstream text;
    ValueText::Write(text, value);
    return wxString(text.str());
}

// The refusal of the text given for the parameter, naming the parameter by the caption it shows and
// the value it keeps; the log is told the same line.
ApplyResult Refuse(const wxPGProperty& property, const std::wstring& id, const wxString& text,
                   const Refusal& why, const wxString& kept)
{
    const wxString name = property.GetLabel().empty() ? wxString(id) : property.GetLabel();
    const std::wstring line = (name + ": \"" + text + "\" ").ToStdWstring() + why +
                              (kept.empty() ? std::wstring() : L"; it keeps " + kept.ToStdWstring());
    ALogEvent(LOG_ERROR, line).Raise();
    return ApplyResult(false, line);
}

// The stored item of the id when it holds a value of the type.
template <class V>
std::shared_ptr<AParameterItem> StoredItem(const std::shared_ptr<AParameterItemSet>& set,
                                           const std::wstring& id)
{
    if (!set)
        return std::shared_ptr<AParameterItem>();
    std::shared_ptr<AParameterItem> item = set->FindParameter(id);
    return item && item->GetValue() && item->GetValueType() == V::TypeId ? item
                                                                         : std::shared_ptr<AParameterItem>();
}

// The stored value of the type as the grid shows it; empty when there is none.
template <class V> wxString KeptText(const std::shared_ptr<AParameterItemSet>& set, const std::wstring& id)
{
    const std::shared_ptr<AParameterItem> item = StoredItem<V>(set, id);
    return item ? ValueString(item->GetTypedValue<V>()) : wxString();
}

// A text typed into a number's row reaches the parameter as typed. wx's own number properties drop
// the characters a number of their kind cannot hold as they are typed ("2.5" became 25, "1e2" 12) and
// read a text that is no number as none: here the row takes any text, a number of the classic form
// becomes the number, and any other text is kept as text for the apply to refuse with a line.
template <class Base, class Number, Refusal (*Read)(const wxString&, Number&)>
class AuNumberProperty : public Base
{
public:
    AuNumberProperty(const wxString& label, Number value) : Base(label, wxPG_LABEL, value) {}

    wxValidator* DoGetValidator() const override { return nullptr; }

    bool StringToValue(wxVariant& variant, const wxString& text, int) const override
    {
        Number number = 0;
        if (Read(text, number).empty())
            variant = number;
        else
            variant = text;
        return true;
    }

    // A kept text is shown as typed until the apply refuses it, and the toolkit's checks of a number
    // are not asked of it. A real number shows every digit it needs to read back as itself (the
    // toolkit shows six), so the text a cell and its editor show gives back the very number.
    wxString ValueToString(wxVariant& value, int flags) const override
    {
        if (value.GetType() == "string")
            return value.GetString();
        if (value.GetType() == "double")
            return ValueString(value.GetDouble());
        return Base::ValueToString(value, flags);
    }
    bool ValidateValue(wxVariant& value, wxPGValidationInfo& info) const override
    {
        return value.GetType() == "string" || Base::ValidateValue(value, info);
    }
};

Refusal ReadLong(const wxString& text, long& number)
{
    return ReadWhole(text, LONG_MIN, LONG_MAX, number);
}

using AuWholeProperty = AuNumberProperty<wxIntProperty, long, &ReadLong>;
using AuRealProperty = AuNumberProperty<wxFloatProperty, double, &ReadReal>;

// The colour of a typed text: "(r,g,b)" or "rgb(r,g,b)" of whole numbers from 0 to 255, "#rrggbb", or a
// colour's name. The toolkit's own reading takes "rgb(1.5,2,300)" as (1,2,255): another colour than typed.
Refusal ReadColour(const wxString& typed, wxColour& colour)
{
    const wxString text = Trimmed(typed);
    wxString lower = text.Lower();
    if (lower.StartsWith("rgb("))
        lower = lower.Mid(3);
    if (lower.StartsWith("(") && lower.EndsWith(")"))
    {
        const wxArrayString parts = wxSplit(lower.Mid(1, lower.length() - 2), ',', '\0');
        long channels[3] = {0, 0, 0};
        if (parts.size() != 3)
            return L"is not a colour";
        for (std::size_t i = 0; i < 3; ++i)
        {
            const Refusal why = ReadWhole(parts[i], LONG_MIN, LONG_MAX, channels[i]);
            if (!why.empty())
                return L"is not a colour";
            if (channels[i] < 0 || channels[i] > 255)
                return L"is past the range of a colour (0 to 255)";
        }
        colour.Set(static_cast<unsigned char>(channels[0]), static_cast<unsigned char>(channels[1]),
                   static_cast<unsigned char>(channels[2]));
        return Refusal();
    }
    if (text.StartsWith("#"))
    {
        unsigned long word = 0;
        if (text.length() != 7 || !text.Mid(1).ToULong(&word, 16) ||
            text.Mid(1).find_first_not_of("0123456789abcdefABCDEF") != wxString::npos)
            return L"is not a colour";
        colour.Set((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
        return Refusal();
    }
    const wxColour named = text.empty() ? wxNullColour : wxTheColourDatabase->Find(text.Upper());
    if (!named.IsOk())
        return L"is not a colour";
    colour = named;
    return Refusal();
}

// The colour row takes any text as the number rows do: a colour becomes the colour, another text stays
// text for the apply to refuse with a line (the toolkit's own reading asserts on it and makes it black).
class AuColourProperty : public wxColourProperty
{
public:
    AuColourProperty(const wxString& label, const wxColour& colour)
        : wxColourProperty(label, wxPG_LABEL, colour)
    {
    }

    bool StringToValue(wxVariant& variant, const wxString& text, int) const override
    {
        wxColour colour;
        if (ReadColour(text, colour).empty())
            variant << colour;
        else
            variant = text;
        return true;
    }

    // A text kept for the apply stays text: the toolkit would read it as white, and refuse it as none of
    // its named colours.
    void OnSetValue() override
    {
        if (m_value.GetType() != "string")
            wxColourProperty::OnSetValue();
    }
    wxString ValueToString(wxVariant& value, int flags) const override
    {
        return value.GetType() == "string" ? value.GetString()
                                           : wxColourProperty::ValueToString(value, flags);
    }
    bool ValidateValue(wxVariant& value, wxPGValidationInfo& info) const override
    {
        return value.GetType() == "string" || wxColourProperty::ValidateValue(value, info);
    }
};

wxColour ShownColour(const AMath::ColourValue& colour)
{
    const std::uint32_t word = colour.getAsARGB();
    return wxColour((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
}

wxColourProperty* AsColourProperty(wxPGProperty* property)
{
    wxColourProperty* colour = dynamic_cast<wxColourProperty*>(property);
    AcAssert::Assert(colour != nullptr, "Not Color Property", __FILE__, __LINE__);
    return colour;
}

template <class V>
ApplyResult ApplyText(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                      const std::wstring& id)
{
    if (!HasProperty(property))
        return false;
    std::wstring text;
    if (!ToText(property->GetValue(), text))
        return Unreadable();
    return Store<V>(set, id, text);
}

template <class V> bool UpdateText(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    if (!HasProperty(property) || !HasItem(item))
        return false;
    property->SetValue(wxVariant(wxString(item->GetTypedValue<V>())));
    return true;
}

template <class V> wxPGProperty* CreateVectorText(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    return Described(new wxStringProperty(Caption(*item), wxPG_LABEL, ValueString(item->GetTypedValue<V>())),
                     *item, dataId);
}

template <class V>
ApplyResult ApplyVectorText(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                            const std::wstring& id)
{
    if (!HasProperty(property))
        return false;
    std::wstring text;
    if (!ToText(property->GetValue(), text))
        return Unreadable();
    std::vector<double> numbers;
    const Refusal why = ReadNumbers(text, 3, L"three numbers (x y z)", numbers);
    if (!why.empty())
        return Refuse(*property, id, text, why, KeptText<V>(set, id));
    return Store<V>(set, id, AMath::Vector3(numbers[0], numbers[1], numbers[2]));
}

// The whole number of a property's value within the range; refused with a line naming the parameter
// for a text that is not one or a number past the range.
template <class V>
ApplyResult ReadWholeValue(const wxPGProperty& property, const std::shared_ptr<AParameterItemSet>& set,
                           const std::wstring& id, long lowest, long highest, long& number)
{
    const wxVariant value = property.GetValue();
    if (ToLong(value, lowest, highest, number))
        return true;
    const wxString text = value.IsNull() ? wxString() : value.MakeString();
    Refusal why = ReadWhole(text, lowest, highest, number);
    if (why.empty())
        why = L"is not a whole number";
    const std::shared_ptr<AParameterItem> item = StoredItem<V>(set, id);
    return Refuse(property, id, text, why, item ? ValueString(item->GetTypedValue<V>()) : wxString());
}

template <class V> bool UpdateVectorText(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    if (!HasProperty(property) || !HasItem(item))
        return false;
    property->SetValue(wxVariant(ValueString(item->GetTypedValue<V>())));
    return true;
}

} // namespace

// int (1)

wxPGProperty* CreateIntProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    return Described(new AuWholeProperty(Caption(*item), item->GetTypedValue<IntValue>()), *item, dataId);
}

ApplyResult ApplyIntProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                             const std::wstring& id)
{
    long number = 0;
    if (!HasProperty(property))
        return false;
    const ApplyResult read = ReadWholeValue<IntValue>(*property, set, id, INT_MIN, INT_MAX, number);
    if (!read)
        return read;
    return Store<IntValue>(set, id, static_cast<int>(number));
}

bool UpdateIntProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    if (!HasProperty(property) || !HasItem(item))
        return false;
    property->SetValue(wxVariant(static_cast<long>(item->GetTypedValue<IntValue>())));
    return true;
}

std::shared_ptr<AParameterItem> AddIntParameter(std::shared_ptr<AParameterItemSet>& set,
                                                const std::wstring& id)
{
    return AddDefault<IntValue>(set, id, 0);
}

// bool (2)

wxPGProperty* CreateBoolProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    return Described(new wxBoolProperty(Caption(*item), wxPG_LABEL, item->GetTypedValue<BoolValue>()), *item,
                     dataId);
}

ApplyResult ApplyBoolProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                              const std::wstring& id)
{
    bool flag = false;
    if (!HasProperty(property))
        return false;
    if (!ToBool(property->GetValue(), flag))
        return Unreadable();
    return Store<BoolValue>(set, id, flag);
}

bool UpdateBoolProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    if (!HasProperty(property) || !HasItem(item))
        return false;
    property->SetValue(wxVariant(item->GetTypedValue<BoolValue>()));
    return true;
}

std::shared_ptr<AParameterItem> AddBoolParameter(std::shared_ptr<AParameterItemSet>& set,
                                                 const std::wstring& id)
{
    return AddDefault<BoolValue>(set, id, false);
}

// double (3)

wxPGProperty* CreateDoubleProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    return Described(new AuRealProperty(Caption(*item), item->GetTypedValue<DoubleValue>()), *item, dataId);
}

ApplyResult ApplyDoubleProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                const std::wstring& id)
{
    if (!HasProperty(property))
        return false;
    const wxVariant value = property->GetValue();
    double number = 0.0;
    if (!ToDouble(value, number))
    {
        const wxString text = value.IsNull() ? wxString() : value.MakeString();
        Refusal why = ReadReal(text, number);
        if (why.empty())
            why = L"is past the range of a number";
        wxString kept;
        if (const std::shared_ptr<AParameterItem> item = StoredItem<DoubleValue>(set, id))
        {
            wxVariant stored(item->GetTypedValue<DoubleValue>());
            kept = property->ValueToString(stored);
        }
        return Refuse(*property, id, text, why, kept);
    }
    return Store<DoubleValue>(set, id, number);
}

bool UpdateDoubleProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    if (!HasProperty(property) || !HasItem(item))
        return false;
    property->SetValue(wxVariant(item->GetTypedValue<DoubleValue>()));
    return true;
}

std::shared_ptr<AParameterItem> AddDoubleParameter(std::shared_ptr<AParameterItemSet>& set,
                                                   const std::wstring& id)
{
    return AddDefault<DoubleValue>(set, id, 0.0);
}

// wide string (4)

wxPGProperty* CreateStringProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    return Described(
        new wxStringProperty(Caption(*item), wxPG_LABEL, wxString(item->GetTypedValue<StringValue>())), *item,
        dataId);
}

ApplyResult ApplyStringProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                const std::wstring& id)
{
    return ApplyText<StringValue>(property, set, id);
}

bool UpdateStringProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    return UpdateText<StringValue>(property, item);
}

std::shared_ptr<AParameterItem> AddStringParameter(std::shared_ptr<AParameterItemSet>& set,
                                                   const std::wstring& id)
{
    return AddDefault<StringValue>(set, id, std::wstring());
}

// object id (5)

wxPGProperty* CreateObjectIdProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    const long number = item->GetTypedValue<ObjectIdValue>();
    return Described(new AuWholeProperty(Caption(*item), number), *item, dataId);
}

ApplyResult ApplyObjectIdProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                  const std::wstring& id)
{
    // Object ids are 32-bit wherever they are stored.
    long number = 0;
    if (!HasProperty(property))
        return false;
    const ApplyResult read = ReadWholeValue<ObjectIdValue>(*property, set, id, INT32_MIN, INT32_MAX, number);
    if (!read)
        return read;
    return Store<ObjectIdValue>(set, id, AObjectId(number));
}

bool UpdateObjectIdProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    if (!HasProperty(property) || !HasItem(item))
        return false;
    property->SetValue(wxVariant(static_cast<long>(item->GetTypedValue<ObjectIdValue>())));
    return true;
}

std::shared_ptr<AParameterItem> AddObjectIdParameter(std::shared_ptr<AParameterItemSet>& set,
                                                     const std::wstring& id)
{
    return AddDefault<ObjectIdValue>(set, id, AObjectId(-1));
}

// Vector3 (8)

wxPGProperty* CreateVector3Property(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    return CreateVectorText<Vector3Value>(item, dataId);
}

ApplyResult ApplyVector3Property(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                 const std::wstring& id)
{
    return ApplyVectorText<Vector3Value>(property, set, id);
}

bool UpdateVector3Property(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    return UpdateVectorText<Vector3Value>(property, item);
}

std::shared_ptr<AParameterItem> AddVector3Parameter(std::shared_ptr<AParameterItemSet>& set,
                                                    const std::wstring& id)
{
    return AddDefault<Vector3Value>(set, id, AMath::Vector3::ZERO);
}

// colour (10)

wxPGProperty* CreateColourProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    return Described(new AuColourProperty(Caption(*item), ShownColour(item->GetTypedValue<ColourValue>())),
                     *item, dataId);
}

ApplyResult ApplyColourProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                const std::wstring& id)
{
    if (!HasProperty(property))
        return false;
    wxColourProperty* colourProperty = AsColourProperty(property);
    if (!colourProperty)
        return false;
    const std::shared_ptr<AParameterItem> stored = StoredItem<ColourValue>(set, id);
    wxColour shown;
    if (property->GetValue().GetType() == "string")
    {
        const wxString text = property->GetValue().GetString();
        const Refusal why = ReadColour(text, shown);
        if (!why.empty())
        {
            const wxColour kept = stored ? ShownColour(stored->GetTypedValue<ColourValue>()) : wxColour();
            return Refuse(*property, id, text, why,
                          kept.IsOk() ? wxString::Format("(%d,%d,%d)", kept.Red(), kept.Green(), kept.Blue())
                                      : wxString());
        }
    }
    else
        shown = colourProperty->GetVal().m_colour;
    if (!shown.IsOk())
        return Unreadable();
    // The row shows and takes red, green and blue only: the colour given is the opaque one it shows, as
    // a colour without an alpha is. Keeping the stored alpha gave a new parameter's transparent one.
    return Store<ColourValue>(
        set, id,
        AMath::ColourValue(shown.Red() / 255.0f, shown.Green() / 255.0f, shown.Blue() / 255.0f, 1.0f));
}

bool UpdateColourProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    if (!HasProperty(property))
        return false;
    wxColourProperty* colourProperty = AsColourProperty(property);
    if (!colourProperty || !HasItem(item))
        return false;
    wxVariant value;
    value << ShownColour(item->GetTypedValue<ColourValue>());
    colourProperty->SetValue(value);
    return true;
}

std::shared_ptr<AParameterItem> AddColourParameter(std::shared_ptr<AParameterItemSet>& set,
                                                   const std::wstring& id)
{
    // Opaque black: the black the row shows.
    return AddDefault<ColourValue>(set, id, AMath::ColourValue(0.0f, 0.0f, 0.0f, 1.0f));
}

// Quaternion (11)

wxPGProperty* CreateQuaternionProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    wxPGProperty* property = Described(
        new wxStringProperty(Caption(*item), wxPG_LABEL, ValueString(item->GetTypedValue<QuaternionValue>())),
        *item, dataId);
    // Where the row is selected the grid shows its help: it says the order the numbers are read in.
    const wxString description = property->GetHelpString();
    property->SetHelpString(description.empty() ? wxString(RotationHelp) : description + "\n" + RotationHelp);
    return property;
}

ApplyResult ApplyQuaternionProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                    const std::wstring& id)
{
    if (!HasProperty(property))
        return false;
    std::wstring text;
    if (!ToText(property->GetValue(), text))
        return Unreadable();
    // The row reads x y z w, the order the value is shown and written in; a script's Quaternion takes
    // w first.
    std::vector<double> numbers;
    Refusal why = ReadNumbers(text, 4, RotationOrder, numbers);
    // Four zeros are no rotation: a turn needs a length to divide by.
    if (why.empty() && numbers[0] == 0.0 && numbers[1] == 0.0 && numbers[2] == 0.0 && numbers[3] == 0.0)
        why = L"is no rotation (x y z w are all 0)";
    if (!why.empty())
        return Refuse(*property, id, text, why, KeptText<QuaternionValue>(set, id));
    return Store<QuaternionValue>(set, id, AMath::Quaternion(numbers[3], numbers[0], numbers[1], numbers[2]));
}

bool UpdateQuaternionProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    if (!HasProperty(property) || !HasItem(item))
        return false;
    property->SetValue(wxVariant(ValueString(item->GetTypedValue<QuaternionValue>())));
    return true;
}

std::shared_ptr<AParameterItem> AddQuaternionParameter(std::shared_ptr<AParameterItemSet>& set,
                                                       const std::wstring& id)
{
    // No rotation at all; all zero is no rotation.
    return AddDefault<QuaternionValue>(set, id, AMath::Quaternion::IDENTITY);
}

// file path (17)

wxPGProperty* CreateFileUrlProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    return Described(new AuFileUrlProperty(Caption(*item), wxString(item->GetTypedValue<FileUrlValue>())),
                     *item, dataId);
}

ApplyResult ApplyFileUrlProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                 const std::wstring& id)
{
    return ApplyText<FileUrlValue>(property, set, id);
}

bool UpdateFileUrlProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    return UpdateText<FileUrlValue>(property, item);
}

std::shared_ptr<AParameterItem> AddFileUrlParameter(std::shared_ptr<AParameterItemSet>& set,
                                                    const std::wstring& id)
{
    return AddDefault<FileUrlValue>(set, id, std::wstring());
}

// folder path (18)

wxPGProperty* CreateDirectoryUrlProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    return Described(
        new AuDirectoryUrlProperty(Caption(*item), wxString(item->GetTypedValue<DirectoryUrlValue>())), *item,
        dataId);
}

ApplyResult ApplyDirectoryUrlProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                      const std::wstring& id)
{
    return ApplyText<DirectoryUrlValue>(property, set, id);
}

bool UpdateDirectoryUrlProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    return UpdateText<DirectoryUrlValue>(property, item);
}

std::shared_ptr<AParameterItem> AddDirectoryUrlParameter(std::shared_ptr<AParameterItemSet>& set,
                                                         const std::wstring& id)
{
    return AddDefault<DirectoryUrlValue>(set, id, std::wstring());
}

// connection point (19)

wxPGProperty* CreateConnectPointProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    return CreateVectorText<ConnectPointValue>(item, dataId);
}

ApplyResult ApplyConnectPointProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                      const std::wstring& id)
{
    return ApplyVectorText<ConnectPointValue>(property, set, id);
}

bool UpdateConnectPointProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item)
{
    return UpdateVectorText<ConnectPointValue>(property, item);
}

std::shared_ptr<AParameterItem> AddConnectPointParameter(std::shared_ptr<AParameterItemSet>& set,
                                                         const std::wstring& id)
{
    return AddDefault<ConnectPointValue>(set, id, AMath::Vector3::ZERO);
}

} // namespace ZymCore
