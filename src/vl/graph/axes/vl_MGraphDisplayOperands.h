// vl_MGraphDisplayOperands: the display settings of a graph that its plots follow.
#pragma once

class vl_COperand;

// What a plot needs of its graph's settings: the point-size multiplier and the two
// gridline switches, as named operands the graph lists, and the point diameter they give.
// The graph settings implement it; the plots borrow it and never delete it. Main
// thread.
class vl_MGraphDisplayOperands {
public:
    virtual ~vl_MGraphDisplayOperands() = default;
    virtual vl_COperand& GetPointSizeOperand() = 0;
    virtual vl_COperand& GetShowXGridlinesOperand() = 0;
    virtual vl_COperand& GetShowYGridlinesOperand() = 0;
    // The multiplier's value times the application's text-size factor.
    virtual double GetPointDiameter() const = 0;
};
