// INoteGenerator — marks a class that turns song content into notes.
#pragma once

class INoteGenerator {
public:
    virtual ~INoteGenerator() = default;
};
