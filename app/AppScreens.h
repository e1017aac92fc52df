#pragma once

// The screens that the core makes by class name come from the libraries above
// it. The runner and the test harness both register them through this one
// call, so a library added later reaches both.
class AppScreens {
public:
    static void registerAll();
};
