// BuildValues: the typed parameter values that builders read from parameter items.
#pragma once

#include <ZymCoreData/AGenericValueT.h>

#include <AMath/Vector3.h>

#include <string>
#include <vector>

namespace ZymCore
{

typedef AGenericValueT<int, AdNumericTrait<int, 1>> AIntBuildValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> ABoolBuildValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> ADoubleBuildValue;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> AVector3BuildValue;
typedef AGenericValueT<std::vector<AMath::Vector3>, AVector3ArrTrait> APointListBuildValue;
typedef AGenericValueT<std::wstring, AdFileUrlTrait> AFileUrlBuildValue;

} // namespace ZymCore
