#pragma once
// Helpers shared by every part of the game: the log line format, safe handler notification, the
// shared random generator, dates on the server clock, number and text conversions, MD5 and
// Base64, file access with "file://" paths, and the scene strategy lists.
//
// "Object" arguments are texts; an empty text is the empty object. Numbers have their own
// overloads, which behave as their text would (ObjToInt32(3.0) is 3, ObjToInt32(3.5) is 0).

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/utils/DateTime.h"
#include "game/framework/utils/SceneList.h"

class Tools {
public:
    static constexpr std::string_view filelink = "file://";

    // --- Log ---------------------------------------------------------------------------------
    // One information line; red, yellow and green wrap the text in a colour tag.
    static void Debug(GlobalEnum::DebugColor dc, std::string_view str);
    // The line Debug writes for a colour.
    static std::string ColorLine(GlobalEnum::DebugColor dc, std::string_view str);

    // --- Notification ------------------------------------------------------------------------
    // Calls the handler (nothing when it is empty); an exception it throws becomes the error
    // line "action通知异常-->" + its text and goes no further.
    template <typename... P, typename... A>
    static void Notify(const engine::Delegate<void(P...)>& handler, A&&... args) {
        if (handler.IsEmpty()) {
            return;
        }
        try {
            handler(args...);
        } catch (const std::exception& e) {
            NotifyFailed(e.what());
        } catch (...) {
            NotifyFailed("unknown exception");
        }
    }
    // Each handler of the list in order, each one guarded as above.
    template <typename... P, typename... A>
    static void Notify(const std::vector<engine::Delegate<void(P...)>>& handlers, A&&... args) {
        for (const auto& handler : handlers) {
            Notify(handler, args...);
        }
    }

    // --- Random ------------------------------------------------------------------------------
    // min <= result < max; min when max == min; std::invalid_argument when max < min.
    static int SysRandom(int min, int max);

    // --- Time --------------------------------------------------------------------------------
    // The server clock reference plus the engine seconds since it was taken.
    static DateTime GetServerDate();
    // The transport's hook: the server's date as of engine time `engineSecondsAtThatMoment`.
    static void SetServerClock(DateTime serverTime, double engineSecondsAtThatMoment);
    // The date in the text (the game's text forms or an HTTP date); the server date when the
    // text is empty or not a date.
    static DateTime ObjToDateTime(std::string_view obj);
    // Milliseconds from 1970-01-01 00:00 (local) to the date, saturated to 32 bits: every date
    // after 25 January 1970 gives 2147483647. Request timestamps are this value.
    static int ConvertDateTimeInt(DateTime date);
    // Absolute difference in whole seconds (wider than 32 bits: dates may be far apart).
    static std::int64_t GetSubSeconds(DateTime start, DateTime end);
    // Absolute difference in whole days.
    static int GetSubDays(DateTime start, DateTime end);
    // "yyyy-MM-dd".
    static std::string getDateName(DateTime date);
    // Throws std::invalid_argument when the text is not a date.
    static DateTime setDateString(std::string_view text);
    // Monday 1 ... Sunday 7.
    static int GetDayOfWeek(DateTime date);
    // Whole seconds since 0001-01-01 divided by size; 0 when size is 0.
    static std::int64_t TimeCycle(DateTime date, int size);

    // --- Conversion --------------------------------------------------------------------------
    // The text as a 32-bit integer (surrounding blanks and a sign allowed); 0 when it is empty,
    // has a decimal point or is out of range.
    static int ObjToInt32(std::string_view obj);
    static int ObjToInt32(int value) { return value; }
    static int ObjToInt32(std::int64_t value);
    static int ObjToInt32(double value);
    static int ObjToInt32(float value);
    static std::string ObjToStr(std::string_view obj) { return std::string(obj); }
    // Without this a literal would pick the bool overload.
    static std::string ObjToStr(const char* obj) { return obj ? obj : ""; }
    static std::string ObjToStr(std::int64_t value);
    static std::string ObjToStr(int value) { return ObjToStr(static_cast<std::int64_t>(value)); }
    static std::string ObjToStr(double value);
    static std::string ObjToStr(float value);
    static std::string ObjToStr(bool value) { return value ? "True" : "False"; }
    // floor(value * t) in single precision, through ObjToInt32.
    static int FloatToInt100(float value, float t);

    // --- Hashing and encoding ----------------------------------------------------------------
    // 32 lower-case hexadecimal digits of the MD5 of the text's bytes.
    static std::string Md5Sum(std::string_view input);
    static std::string CommonMD5(std::string_view str) { return Md5Sum(str); }
    // Standard Base64 with padding.
    static std::string EncodeBase64(std::string_view source);
    // The decoded bytes as UTF-8 text (ill-formed sequences become U+FFFD). Blanks and line
    // breaks are skipped; text that is not Base64 (wrong alphabet, padding or length) comes back
    // unchanged.
    static std::string DecodeBase64(std::string_view text);
    static std::string DecodeBase64_Comm(std::string_view text) { return DecodeBase64(text); }

    // --- Identifiers -------------------------------------------------------------------------
    // Local time "yyyyMMddHHmmss" + a three-digit counter running 001..991.
    static std::string GetRecordID();

    // --- Files (a leading "file://" is removed first; none of these throws) --------------------
    static std::string WebLocalPath();
    static std::string ReplaceFileStart(std::string_view path);
    static bool FileExists(std::string_view path);
    // The last path element / the path without it; "\" counts as "/".
    static std::string GetFileName(std::string_view path);
    static std::string GetFileDirectory(std::string_view path);
    // The whole text ("" when the file is missing or unreadable); a UTF-8 byte order mark is
    // dropped and ill-formed sequences become U+FFFD.
    static std::string StreamReader(std::string_view path);
    // Replace the file (folders made as needed); a failure is logged, never thrown.
    static void StreamWriter(std::string_view path, std::string_view data);
    static void StreamWriter(std::string_view path, const std::vector<std::uint8_t>& data);
    static void FileDelete(std::string_view path);

    // --- Scene strategy ----------------------------------------------------------------------
    // Keeps the list and sorts its entries into the withdrawal and daily lists, which it rebuilds.
    static void SetTurn(const std::vector<SceneList>& list);
    static bool SetwithdrawalScenceListData(std::string_view code);
    static bool SetEveryDayListData(std::string_view code);
    static std::vector<SceneList>& scenceList();
    static std::vector<SceneList>& withdrawalScenceList();
    static std::vector<SceneList>& everyDayList();

private:
    static void NotifyFailed(std::string_view what);
    static void WriteBytes(std::string_view path, std::string_view bytes);
};
