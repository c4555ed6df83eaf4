# files of src/refbooks
