#pragma once

#include <any>
#include <string>

#include <nlohmann/json.hpp>

// The result of one of the shared reply parsers of ConnectionManager.
struct ParseResultBean {
    // 1 when the reply carried an error marker, else 0.
    int isErrorExist = 0;
    // The payload: a record, a list of records or a parsed JSON value, depending
    // on the parser; empty when the reply gave nothing.
    std::any resultData;
    // The error marker's value and the reply's "Code", as the reply has them.
    nlohmann::json errorCode;
    nlohmann::json resultCode;
    std::string resultMsg;
};
