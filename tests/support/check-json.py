#!/usr/bin/env python3
"""Checks JSON against a JSON Schema: check-json.py SCHEMA FILE [--lines].

With --lines, FILE is JSON Lines: each line is one JSON text checked on its own. Prints what
does not match, one line each, and exits 1; exits 0 when everything matches.
"""
import json
import sys

import jsonschema


def main():
    schema_file, instance_file = sys.argv[1], sys.argv[2]
    lines = "--lines" in sys.argv[3:]
    with open(schema_file, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    with open(instance_file, encoding="utf-8") as f:
        text = f.read()
    texts = text.splitlines() if lines else [text]
    problems = []
    for number, one in enumerate(texts, 1):
        where = f"line {number}: " if lines else ""
        try:
            instance = json.loads(one)
        except json.JSONDecodeError as e:
            problems.append(f"{where}not JSON: {e}")
            continue
        for error in validator.iter_errors(instance):
            path = "/".join(str(p) for p in error.absolute_path)
            problems.append(f"{where}/{path}: {error.message}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
