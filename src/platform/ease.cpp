/*
 * Turns a tween's progress into an eased value, with one closed formula per curve, and supplies
 * the table that ties curves to their names. EaseValue settles the ends first, then switches on
 * the curve; the power and bounce cases go through the two helpers above it. Nothing is kept
 * between calls, so the same input gives the same result. A new curve needs both a case in the
 * switch and a row in the table.
 */
#include "platform/ease.h"

#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
// An in-out curve halves the height of each side, and so its overshoot; the larger constant brings
// the dip back to about 0.1, as in InBack.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1, with low points of 0, 0.75, 0.9375 and 0.984375 in
// between. For t = 0.5 the second applies: t becomes about -0.0455 and the result is 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The halves meet at 0.5. With power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPow(float t, float power) {
  return t < 0.5f ? std::pow(2, power - 1) * std::pow(t, power) : 1 - std::pow(-2 * t + 2, power) / 2;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // The ends are exact whatever the formula rounds to; Expo's formulas miss 0 and 1 by 2^-10.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  // Here t lies strictly between 0 and 1 (NaN has already returned 0), which keeps the square
  // roots of the Circ curves real.
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return std::pow(t, 4.0f);
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return std::pow(t, 5.0f);
    case Ease::OutQuint:
      return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      // The sine swings once per 0.3 of t while the power shrinks it; at t = 0.15 it peaks at
      // about 1.354.
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      // The offset makes s equal -1 at t = 0.5, so both halves give 0.5 there.
      const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * s) / 2 : (std::pow(2.0f, -20 * t + 10) * s) / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that is no enumerator, which then eases linearly.
  return t;
}

// The argument only picks the overload; the table is static, so the returned span stays valid.
std::span<const EnumEntry<Ease>> EnumTable(Ease) {
  static constexpr EnumEntry<Ease> kTable[] = {
      {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
      {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
      {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
      {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
      {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
      {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
      {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
      {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
      {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
      {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
      {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
      {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
      {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
      {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
      {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
      {Ease::InOutBounce, "InOutBounce"},
  };
  return kTable;
}

}  // namespace platform
