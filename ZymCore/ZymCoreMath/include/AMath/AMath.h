// AMath: every public header of the math library.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <AMath/ColourValue.h>
#include <AMath/Math.h>
#include <AMath/Matrix3.h>
#include <AMath/Matrix4.h>
#include <AMath/Plane.h>
#include <AMath/Quaternion.h>
#include <AMath/Radian.h>
#include <AMath/Ray.h>
#include <AMath/Vector2.h>
#include <AMath/Vector3.h>
#include <AMath/Vector4.h>
