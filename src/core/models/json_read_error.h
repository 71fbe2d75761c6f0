#pragma once
// A server answer or cached record that does not have the expected shape: a
// required member missing or of another type. Names the record and member,
// never the value.
#include "core/utils/app_exception.h"

class JsonReadError : public AppException {
public:
    using AppException::AppException;
};
