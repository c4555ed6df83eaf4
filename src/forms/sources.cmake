# files of src/forms
