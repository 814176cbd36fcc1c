#pragma once
// Conversions between numbers and text. Text to number accepts surrounding blanks, a sign and,
// for integers, hexadecimal written "$FF", "0xFF" or "xFF"; failures raise EConvertError
// (the *Def forms return the default, the Try* forms return false). Floating-point text uses the
// decimal separator of the format settings given, FormatSettings by default.

#include "vcl/TFormatSettings.h"

#include <cstdint>

String IntToStr(std::int64_t Value);
// Upper-case hexadecimal, at least Digits digits.
String IntToHex(std::uint64_t Value, int Digits);

int StrToInt(const String& S);
int StrToIntDef(const String& S, int Default);
bool TryStrToInt(const String& S, int& Value);
std::int64_t StrToInt64(const String& S);
std::int64_t StrToInt64Def(const String& S, std::int64_t Default);
bool TryStrToInt64(const String& S, std::int64_t& Value);

enum TFloatFormat
{
    ffGeneral,
    ffExponent,
    ffFixed,
    ffNumber,
    ffCurrency
};

// Shortest form with up to 15 significant digits ("0.1", "1E20", "1E-5").
String FloatToStr(double Value);
String FloatToStr(double Value, const TFormatSettings& Settings);
// Precision significant digits; Digits is the exponent's minimum digit count (ffGeneral,
// ffExponent) or the number of decimals (ffFixed, ffNumber, ffCurrency). ffFixed and ffNumber
// switch to the general form when the value has more integer digits than Precision.
String FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);
String FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits, const TFormatSettings& Settings);
// Picture formats: "0" digit, "#" optional digit, "." decimal separator, "," thousands,
// "E+00"/"E-00" exponent, 'quoted' or "quoted" text, up to three ";"-separated sections for
// positive, negative and zero values.
String FormatFloat(const String& Format, double Value);
String FormatFloat(const String& Format, double Value, const TFormatSettings& Settings);

double StrToFloat(const String& S);
double StrToFloat(const String& S, const TFormatSettings& Settings);
double StrToFloatDef(const String& S, double Default);
bool TryStrToFloat(const String& S, double& Value);
bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& Settings);
