/*
 * Reads the boundary values of a scalar field file for a list of asked patches. `read` loads the
 * file, checks the class named in its header and skips entries until it reaches boundaryField. It
 * then walks that dictionary's patches, handing each asked patch's "value" entry to `readValue`
 * and marking it in `found`. `readValue` parses the uniform or nonuniform form, rejects nan and
 * checks the count against the mesh's faces. Failures go through `FoamInput::fail` or a thrown
 * `FoamReadError`.
 */
#include "foam/YPlusFieldReader.h"

#include <algorithm>
#include <cmath>

#include "foam/FoamFileData.h"
#include "foam/FoamInput.h"

namespace korvane::foam {

namespace {

// The "value" entry of a patch: "uniform v" or "nonuniform List<scalar> N(...)".
void readValue(FoamInput &in, const YPlusFieldReader::Asked &asked, std::vector<double> &out)
{
    // Kept so that a nan error can point at the start of this value entry rather than past the
    // list.
    const std::size_t start = in.position();
    const std::string_view kind = in.word();
    if (kind == "uniform") {
        const double v = in.scalar();
        // One value fills every face: "uniform 1.5" with nFaces 3 gives {1.5, 1.5, 1.5}, so the
        // count check below always holds for it.
        out.assign(static_cast<std::size_t>(asked.nFaces), v);
    } else if (kind == "nonuniform") {
        // An empty list is written without its type: "nonuniform 0()", or in a binary file
        // "nonuniform 0".
        const char next = in.peek();
        // A digit right after "nonuniform" means the type word was left out, so the list is taken
        // as one of scalars.
        const std::string_view type = (next >= '0' && next <= '9') ? "List<scalar>" : in.word();
        if (componentsOf(type) != 1)
            in.fail("the values of patch '" + asked.patch + "' are a list of '" + std::string(type) +
                    "', not of scalars");
        out.clear();
        in.scalarList(out);
    } else {
        in.fail("the value of patch '" + asked.patch + "' is neither uniform nor nonuniform");
    }
    // A "nan" reads as a number but adds up to nothing: named here, where it stands.
    const auto nan = std::find_if(out.begin(), out.end(), [](double v) { return std::isnan(v); });
    if (nan != out.end()) {
        // The reported index counts from one, so the third entry of the list is named "value 3".
        in.setPosition(start);
        in.fail("value " + std::to_string(nan - out.begin() + 1) + " of patch '" + asked.patch +
                "' is not a number (nan)");
    }
    in.expect(';');
    // A nonuniform list of 4 values for a patch the mesh gives 5 faces fails here.
    if (static_cast<int64_t>(out.size()) != asked.nFaces)
        in.fail("patch '" + asked.patch + "' has " + std::to_string(out.size()) +
                " values but the mesh gives it " + std::to_string(asked.nFaces) + " faces");
}

} // namespace

std::vector<std::vector<double>> YPlusFieldReader::read(const std::string &path,
                                                        const std::vector<Asked> &asked)
{
    std::string reason;
    const std::optional<FoamFileData> data = FoamFileData::load(path, reason);
    if (!data)
        throw FoamReadError("Can not read the file '" + path + "': " + reason);
    FoamInput in(*data);
    // A header without a class name is accepted; only a different class fails.
    if (!in.header().className.empty() && in.header().className != "volScalarField")
        in.fail("it is a " + in.header().className + ", not a volScalarField");

    std::vector<std::vector<double>> values(asked.size());
    std::vector<bool> found(asked.size(), false);
    bool boundaryField = false;
    // Stops after the first boundaryField; nothing after it in the file is read.
    while (in.more() && !boundaryField) {
        const std::string_view key = in.word();
        if (key != "boundaryField") {
            in.skipEntry();
            continue;
        }
        boundaryField = true;
        in.expect('{');
        while (in.peek() != '}') {
            if (!in.more())
                in.fail("boundaryField is not closed");
            const std::string_view patch = in.word();
            // `asked.size()` marks "not asked". The loop picks the last asked entry of this name
            // that has no values yet, so a patch asked twice takes its first appearance in the
            // file into the later entry and a second appearance into the earlier one.
            std::size_t index = asked.size();
            for (std::size_t i = 0; i < asked.size(); ++i)
                if (asked[i].patch == patch && !found[i])
                    index = i;
            if (index == asked.size()) {
                in.skipDictionary();
                continue;
            }
            in.expect('{');
            while (in.peek() != '}') {
                if (!in.more())
                    in.fail("the entry of patch '" + std::string(patch) + "' is not closed");
                if (in.word() == "value") {
                    // A second "value" entry in the same patch overwrites the first.
                    readValue(in, asked[index], values[index]);
                    found[index] = true;
                } else {
                    in.skipEntry();
                }
            }
            in.expect('}');
        }
    }
    if (!boundaryField)
        in.fail("it has no boundaryField");
    // The error names the first asked patch, in asked order, that got no values.
    for (std::size_t i = 0; i < asked.size(); ++i)
        if (!found[i])
            throw FoamReadError("The file '" + data->path() + "' has no y+ values for the patch '" +
                                asked[i].patch + "'.");
    return values;
}

} // namespace korvane::foam
