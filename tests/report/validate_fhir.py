#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Validates FHIR R4 JSON files against HL7's JSON schema (fhir.schema.json, a Draft 6 schema).

Usage: validate_fhir.py SCHEMA FILE...
Prints one line per file, "valid<TAB>FILE" or "invalid<TAB>FILE<TAB>why"; exits 0 when every file
is valid, 1 when one is not, 2 when the validation could not run. Run it with Debian's
/usr/bin/python3, for which python3-jsonschema is installed.
"""
import json
import sys

import jsonschema


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    validator = jsonschema.Draft6Validator(schema)
    status = 0
    for path in argv[2:]:
        try:
            with open(path, encoding="utf-8") as data_file:
                data = json.load(data_file)
        except (OSError, ValueError) as error:
            print(f"invalid\t{path}\tnot JSON: {error}")
            status = 1
            continue
        error = jsonschema.exceptions.best_match(validator.iter_errors(data))
        if error is None:
            print(f"valid\t{path}")
        else:
            where = "/".join(str(part) for part in error.absolute_path)
            why = f"at /{where}: {error.message}".replace("\n", " ")[:2000]
            print(f"invalid\t{path}\t{why}")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
