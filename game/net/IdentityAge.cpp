/*
 * Computes an age by comparing calendar fields, with the server date as the default.
 */
#include "game/net/IdentityAge.h"

#include "game/framework/utils/Tools.h"

int getAge(const IdentityInfo& info, DateTime today) {
    const DateTime birthday = Tools::ObjToDateTime(info.birthday);
    int age = today.Year() - birthday.Year();
    // Before the birthday one year comes off: born 20 May, 18 becomes 17 on 19 May.
    if (today.Month() < birthday.Month() ||
        (today.Month() == birthday.Month() && today.Day() < birthday.Day())) {
        --age;
    }
    return age < 0 ? 0 : age;
}

int getAge(const IdentityInfo& info) {
    return getAge(info, Tools::GetServerDate());
}
