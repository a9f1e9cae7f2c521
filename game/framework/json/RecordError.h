#pragma once
// The one error of the record mapping: bad JSON text or a value that does not fit its field.

#include <stdexcept>
#include <string>

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
