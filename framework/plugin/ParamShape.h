// How a parameter maps its normalised position (0..1) to its value and back.
#pragma once

#include <memory>

class IParam;

// A shape is stateless apart from its own constants; the parameter hands itself in for its range.
class IParamShape
{
public:
    virtual ~IParamShape() = default;
    virtual std::unique_ptr<IParamShape> Clone() const = 0;
    virtual double NormalizedToValue(double normalized, const IParam& param) const = 0;
    virtual double ValueToNormalized(double value, const IParam& param) const = 0;
};

// value = min + normalized * (max - min)
class ShapeLinear : public IParamShape
{
public:
    std::unique_ptr<IParamShape> Clone() const override { return std::make_unique<ShapeLinear>(*this); }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
};

// value = min + normalized^exponent * (max - min): more travel at the low end for exponents above 1.
class ShapePowCurve : public IParamShape
{
public:
    explicit ShapePowCurve(double exponent) : mExponent(exponent) {}
    std::unique_ptr<IParamShape> Clone() const override { return std::make_unique<ShapePowCurve>(*this); }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;

private:
    double mExponent;
};

// value = min * (max / min)^normalized: equal travel per ratio; min and max must be positive.
class ShapeExp : public IParamShape
{
public:
    std::unique_ptr<IParamShape> Clone() const override { return std::make_unique<ShapeExp>(*this); }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
};
