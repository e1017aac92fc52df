/*
 * open() fulfils the shared promise only once, and the destructor opens the gate too.
 */
#include "tests/support/Gate.h"

#include <chrono>

Gate::~Gate()
{
    open();
}

void Gate::open()
{
    std::call_once(opened_, [this] { promise_.set_value(); });
}

void Gate::pass()
{
    reached_ = true;
    future_.wait_for(std::chrono::seconds(10));
}
