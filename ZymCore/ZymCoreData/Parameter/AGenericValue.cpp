// The typed value classes, compiled once, and their filing in the class factory.
#include <ZymCoreData/AGenericValueT.h>

#include <ZymCoreData/AObjectImpl.h>

namespace ZymCore
{

// Compiles every member of the sixteen typed value classes into this one translation unit, then
// files fifteen of them in the class factory. A class is fixed by its stored type and its trait
// together, so two classes may hold the same C++ type and still be distinct. ReadWithoutStream and
// SetStringText in AValue.cpp name these same specialisations and test for them with typeid and
// dynamic_cast, so the arguments must agree in both places.
template class AGenericValueT<int, AdNumericTrait<int, 1>>;
template class AGenericValueT<bool, AdNumericTrait<bool, 2>>;
template class AGenericValueT<double, AdNumericTrait<double, 3>>;
template class AGenericValueT<std::wstring, AdStringTrait>;
template class AGenericValueT<AObjectId, AObjectIdTrait>;
template class AGenericValueT<AMath::Vector2, AdMathZeroTrait<AMath::Vector2, 7>>;
template class AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>>;
template class AGenericValueT<AMath::Vector4, AdMathZeroTrait<AMath::Vector4, 9>>;
template class AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>>;
template class AGenericValueT<AMath::Quaternion, AdMathZeroTrait<AMath::Quaternion, 11>>;
template class AGenericValueT<AMath::Matrix3, AdMathZeroTrait<AMath::Matrix3, 12>>;
template class AGenericValueT<AMath::Matrix4, AdMathZeroTrait<AMath::Matrix4, 13>>;
// No case in ReadWithoutStream covers this class, so its text is read through a clone and
// ReadFrom, and assigned only if the whole text reads.
template class AGenericValueT<std::vector<AMath::Vector3>, AVector3ArrTrait>;
// The same stored type as the AdStringTrait class, but a separate class with its own type id,
// which selects its case in AValue::Serialize.
template class AGenericValueT<std::wstring, AdFileUrlTrait>;
template class AGenericValueT<std::wstring, AdDirectoryUrlTrait>;
template class AGenericValueT<AMath::Vector3, AdConnectPointTrait>;

// The fifteen value classes that files name, in type-id order. The point list is left out: no file
// can create one.
ZYM_OBJECT_REGISTER(AGenericValueT<int, AdNumericTrait<int, 1>>)
ZYM_OBJECT_REGISTER(AGenericValueT<bool, AdNumericTrait<bool, 2>>)
ZYM_OBJECT_REGISTER(AGenericValueT<double, AdNumericTrait<double, 3>>)
ZYM_OBJECT_REGISTER(AGenericValueT<std::wstring, AdStringTrait>)
ZYM_OBJECT_REGISTER(AGenericValueT<AObjectId, AObjectIdTrait>)
ZYM_OBJECT_REGISTER(AGenericValueT<AMath::Vector2, AdMathZeroTrait<AMath::Vector2, 7>>)
ZYM_OBJECT_REGISTER(AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>>)
ZYM_OBJECT_REGISTER(AGenericValueT<AMath::Vector4, AdMathZeroTrait<AMath::Vector4, 9>>)
ZYM_OBJECT_REGISTER(AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>>)
ZYM_OBJECT_REGISTER(AGenericValueT<AMath::Quaternion, AdMathZeroTrait<AMath::Quaternion, 11>>)
ZYM_OBJECT_REGISTER(AGenericValueT<AMath::Matrix3, AdMathZeroTrait<AMath::Matrix3, 12>>)
ZYM_OBJECT_REGISTER(AGenericValueT<AMath::Matrix4, AdMathZeroTrait<AMath::Matrix4, 13>>)
ZYM_OBJECT_REGISTER(AGenericValueT<std::wstring, AdFileUrlTrait>)
ZYM_OBJECT_REGISTER(AGenericValueT<std::wstring, AdDirectoryUrlTrait>)
ZYM_OBJECT_REGISTER(AGenericValueT<AMath::Vector3, AdConnectPointTrait>)

} // namespace ZymCore
