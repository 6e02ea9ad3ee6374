// The typed value classes, compiled once, and their filing in the class factory.
#include <ZymCoreData/AGenericValueT.h>

#include <ZymCoreData/RegisterObjectCreator.h>

namespace ZymCore
{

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
template class AGenericValueT<std::vector<AMath::Vector3>, AVector3ArrTrait>;
template class AGenericValueT<std::wstring, AdFileUrlTrait>;
template class AGenericValueT<std::wstring, AdDirectoryUrlTrait>;
template class AGenericValueT<AMath::Vector3, AdConnectPointTrait>;

namespace
{

// The fifteen value classes that files name, in type-id order. The point list is left out: no file
// can create one.
const RegisterObjectCreator<AGenericValueT<int, AdNumericTrait<int, 1>>> s_RegisterInt;
const RegisterObjectCreator<AGenericValueT<bool, AdNumericTrait<bool, 2>>> s_RegisterBool;
const RegisterObjectCreator<AGenericValueT<double, AdNumericTrait<double, 3>>> s_RegisterDouble;
const RegisterObjectCreator<AGenericValueT<std::wstring, AdStringTrait>> s_RegisterString;
const RegisterObjectCreator<AGenericValueT<AObjectId, AObjectIdTrait>> s_RegisterObjectId;
const RegisterObjectCreator<AGenericValueT<AMath::Vector2, AdMathZeroTrait<AMath::Vector2, 7>>>
    s_RegisterVector2;
const RegisterObjectCreator<AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>>>
    s_RegisterVector3;
const RegisterObjectCreator<AGenericValueT<AMath::Vector4, AdMathZeroTrait<AMath::Vector4, 9>>>
    s_RegisterVector4;
const RegisterObjectCreator<AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>>>
    s_RegisterColour;
const RegisterObjectCreator<AGenericValueT<AMath::Quaternion, AdMathZeroTrait<AMath::Quaternion, 11>>>
    s_RegisterQuaternion;
const RegisterObjectCreator<AGenericValueT<AMath::Matrix3, AdMathZeroTrait<AMath::Matrix3, 12>>>
    s_RegisterMatrix3;
const RegisterObjectCreator<AGenericValueT<AMath::Matrix4, AdMathZeroTrait<AMath::Matrix4, 13>>>
    s_RegisterMatrix4;
const RegisterObjectCreator<AGenericValueT<std::wstring, AdFileUrlTrait>> s_RegisterFileUrl;
const RegisterObjectCreator<AGenericValueT<std::wstring, AdDirectoryUrlTrait>> s_RegisterDirectoryUrl;
const RegisterObjectCreator<AGenericValueT<AMath::Vector3, AdConnectPointTrait>> s_RegisterConnectPoint;

} // namespace

} // namespace ZymCore
