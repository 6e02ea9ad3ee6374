// The property functions of each value type: grid properties made from parameter items and back.
#include "AuParameterGridCtrlUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/AcAssert.h>

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <sstream>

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

// The variant conversions answer false where a conversion fails; none throws. A text converts only
// when it is a number as a whole (wx's own conversion reads a text that is none as 0), in the classic
// form whatever the locale.

bool ToLong(const wxVariant& value, long lowest, long highest, long& number)
{
    if (value.IsNull())
        return false;
    if (value.GetType() == "string")
        return value.GetString().ToLong(&number) && number >= lowest && number <= highest;
    if (value.GetType() == "double")
    {
        const double real = value.GetDouble();
        if (!std::isfinite(real) || real < double(lowest) || real > double(highest))
            return false;
        number = std::lround(real);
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
    {
        if (!value.GetString().ToCDouble(&number))
            return false;
    }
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

// The vector of a text that leads with three finite numbers in the classic form; words after them
// are ignored.
bool ReadVector(const std::wstring& text, AMath::Vector3& vector)
{
    std::wistringstream stream(text);
    AMath::Vector3 read = vector;
    ValueText::Read(stream, read);
    if (stream.fail())
        return false;
    vector = read;
    return true;
}

// The quaternion of a text "x y z w": the numbers that lead the text, the identity's components for
// the others; false when not even x reads.
bool ReadQuaternion(const std::wstring& text, AMath::Quaternion& quaternion)
{
    std::wistringstream first(text);
    double x = 0.0;
    ValueText::Read(first, x);
    if (first.fail())
        return false;
    std::wistringstream stream(text);
    quaternion = AMath::Quaternion::IDENTITY;
    ValueText::Read(stream, quaternion);
    return true;
}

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
bool ApplyText(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set, const std::wstring& id)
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
bool ApplyVectorText(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                     const std::wstring& id)
{
    if (!HasProperty(property))
        return false;
    std::wstring text;
    AMath::Vector3 vector = AMath::Vector3::ZERO;
    if (set)
        if (const std::shared_ptr<AParameterItem> item = set->FindParameter(id))
            if (item->GetValue() && item->GetValueType() == V::TypeId)
                vector = item->GetTypedValue<V>();
    if (!ToText(property->GetValue(), text) || !ReadVector(text, vector))
        return Unreadable();
    return Store<V>(set, id, vector);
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
    return Described(new wxIntProperty(Caption(*item), wxPG_LABEL, item->GetTypedValue<IntValue>()), *item,
                     dataId);
}

bool ApplyIntProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                      const std::wstring& id)
{
    long number = 0;
    if (!HasProperty(property))
        return false;
    if (!ToLong(property->GetValue(), INT_MIN, INT_MAX, number))
        return Unreadable();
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

bool ApplyBoolProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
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
    return Described(new wxFloatProperty(Caption(*item), wxPG_LABEL, item->GetTypedValue<DoubleValue>()),
                     *item, dataId);
}

bool ApplyDoubleProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                         const std::wstring& id)
{
    double number = 0.0;
    if (!HasProperty(property))
        return false;
    if (!ToDouble(property->GetValue(), number))
        return Unreadable();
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

bool ApplyStringProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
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
    return Described(new wxIntProperty(Caption(*item), wxPG_LABEL, number), *item, dataId);
}

bool ApplyObjectIdProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                           const std::wstring& id)
{
    // Object ids are 32-bit wherever they are stored.
    long number = 0;
    if (!HasProperty(property))
        return false;
    if (!ToLong(property->GetValue(), INT32_MIN, INT32_MAX, number))
        return Unreadable();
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

bool ApplyVector3Property(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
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
    return Described(
        new wxColourProperty(Caption(*item), wxPG_LABEL, ShownColour(item->GetTypedValue<ColourValue>())),
        *item, dataId);
}

bool ApplyColourProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                         const std::wstring& id)
{
    if (!HasProperty(property))
        return false;
    wxColourProperty* colourProperty = AsColourProperty(property);
    if (!colourProperty)
        return false;
    const wxColour shown = colourProperty->GetVal().m_colour;
    if (!shown.IsOk())
        return Unreadable();
    // The property edits red, green and blue; alpha stays as stored.
    AMath::ColourValue colour(1.0f, 1.0f, 1.0f, 1.0f);
    if (set)
        if (const std::shared_ptr<AParameterItem> item = set->FindParameter(id))
            if (item->GetValue() && item->GetValueType() == ColourValue::TypeId)
                colour = item->GetTypedValue<ColourValue>();
    colour.r = shown.Red() / 255.0f;
    colour.g = shown.Green() / 255.0f;
    colour.b = shown.Blue() / 255.0f;
    return Store<ColourValue>(set, id, colour);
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
    return AddDefault<ColourValue>(set, id, AMath::ColourValue::ZERO);
}

// Quaternion (11)

wxPGProperty* CreateQuaternionProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    return Described(
        new wxStringProperty(Caption(*item), wxPG_LABEL, ValueString(item->GetTypedValue<QuaternionValue>())),
        *item, dataId);
}

bool ApplyQuaternionProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                             const std::wstring& id)
{
    if (!HasProperty(property))
        return false;
    std::wstring text;
    AMath::Quaternion quaternion;
    if (!ToText(property->GetValue(), text) || !ReadQuaternion(text, quaternion))
        return Unreadable();
    return Store<QuaternionValue>(set, id, quaternion);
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
    return AddDefault<QuaternionValue>(set, id, AMath::Quaternion::ZERO);
}

// file path (17)

wxPGProperty* CreateFileUrlProperty(const std::shared_ptr<AParameterItem>& item, int dataId)
{
    if (!HasItem(item))
        return nullptr;
    return Described(new AuFileUrlProperty(Caption(*item), wxString(item->GetTypedValue<FileUrlValue>())),
                     *item, dataId);
}

bool ApplyFileUrlProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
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

bool ApplyDirectoryUrlProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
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

bool ApplyConnectPointProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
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
