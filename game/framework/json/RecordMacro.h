#pragma once
// The field list macro behind GAME_RECORD: a preprocessor for-each over the field names, built
// on __VA_OPT__ so that a record may list up to 256 fields.

#define GAME_RECORD_PARENS ()

#define GAME_RECORD_EXPAND(...) \
    GAME_RECORD_EXPAND4(GAME_RECORD_EXPAND4(GAME_RECORD_EXPAND4(GAME_RECORD_EXPAND4(__VA_ARGS__))))
#define GAME_RECORD_EXPAND4(...) \
    GAME_RECORD_EXPAND3(GAME_RECORD_EXPAND3(GAME_RECORD_EXPAND3(GAME_RECORD_EXPAND3(__VA_ARGS__))))
#define GAME_RECORD_EXPAND3(...) \
    GAME_RECORD_EXPAND2(GAME_RECORD_EXPAND2(GAME_RECORD_EXPAND2(GAME_RECORD_EXPAND2(__VA_ARGS__))))
#define GAME_RECORD_EXPAND2(...) \
    GAME_RECORD_EXPAND1(GAME_RECORD_EXPAND1(GAME_RECORD_EXPAND1(GAME_RECORD_EXPAND1(__VA_ARGS__))))
#define GAME_RECORD_EXPAND1(...) __VA_ARGS__

#define GAME_RECORD_FOR_EACH(macro, type, ...) \
    __VA_OPT__(GAME_RECORD_EXPAND(GAME_RECORD_FOR_EACH_HELPER(macro, type, __VA_ARGS__)))
#define GAME_RECORD_FOR_EACH_HELPER(macro, type, first, ...) \
    macro(type, first)                                       \
        __VA_OPT__(, GAME_RECORD_FOR_EACH_AGAIN GAME_RECORD_PARENS(macro, type, __VA_ARGS__))
#define GAME_RECORD_FOR_EACH_AGAIN() GAME_RECORD_FOR_EACH_HELPER

#define GAME_RECORD_FIELD(type, name) ::record_detail::MakeField(#name, &type::name)
